#pragma once
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace dv {
class RectLayout;
}

class MenuController;

// The menu's level select: a grid of every level of the list, those reached so far
// showing their number and the rest a lock. A reached level is played again without
// moving the player's progress (winning it pays as usual); the current level plays
// as Play does.
class LevelSelectPanel : public dv::Component {
 public:
  dv::Ref<dv::RectLayout> content;  // the scroll view's content: the cells go here
  dv::Ref<dv::SceneObject> cell;    // the cell copied per level: a button with "Number", "Lock" and "Current" children
  dv::Ref<MenuController> menu;
  int columns = 4;
  float cellSize = 132;
  float spacing = 20;

  // The menu's LEVELS button: the grid opens with the popups' animation (not once Play is under way).
  void OnOpen();
  void OnEnable() override;
  // A cell's press: plays a reached level, and does nothing for a locked one.
  void Choose(int levelIndex);
  void Close();
  // The cell of a level (null before the grid is built or out of range).
  dv::SceneObject* CellOf(int levelIndex) const;

 private:
  void Build(int count);
  void Refresh();

  std::vector<dv::Ref<dv::SceneObject>> cells_;
};
