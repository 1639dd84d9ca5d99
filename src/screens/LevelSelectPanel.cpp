/*
 * Builds the grid of level cells from a prototype when the panel is first enabled, then on each
 * enable matches the locks, numbers and current mark to the progress held in Utils. A cell's
 * position in cells_ is its zero-based level index, and its press carries that index to Choose.
 * Choose records in Utils which level to play, then has the menu load the play scene.
 */
#include "screens/LevelSelectPanel.h"

#include <string>

#include "game/levelplay/LevelConfig.h"
#include "persistence/Utils.h"
#include "platform/anim/PanelAnimator.h"
#include "platform/engine/AssetLibrary.h"
#include "platform/engine/Engine.h"
#include "platform/engine/LoadError.h"
#include "platform/engine/Log.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/ButtonWidget.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/TextWidget.h"
#include "screens/MenuController.h"
#include "screens/SoundManager.h"

namespace {
dv::SceneObject* Child(dv::SceneObject& o, const char* name) {
  for (const auto& c : o.children())
    if (c->name() == name) return c.get();
  return nullptr;
}
}  // namespace

DV_COMPONENT(LevelSelectPanel) {
  type.Field("content", &LevelSelectPanel::content)
      .Field("cell", &LevelSelectPanel::cell)
      .Field("menu", &LevelSelectPanel::menu)
      .Field("columns", &LevelSelectPanel::columns)
      .Field("cellSize", &LevelSelectPanel::cellSize)
      .Field("spacing", &LevelSelectPanel::spacing)
      .Method("OnOpen", &LevelSelectPanel::OnOpen)
      .Method("Close", &LevelSelectPanel::Close);
}

void LevelSelectPanel::OnOpen() {
  if (MenuController* m = menu.Get(); m && m->animLoading) return;
  object().SetActive(true);
  if (auto* anim = GetComponent<dv::PanelAnimator>()) anim->Play("PopupAnim");
}

void LevelSelectPanel::OnEnable() {
  // No cells means not built yet: a failed load leaves the count at 0, so the grid stays empty and
  // the next enable tries again.
  if (cells_.empty()) {
    int count = 0;
    try {
      count = object().engine()->assets().Load<LevelConfig>(LevelConfig::kPath)->count();
    } catch (const dv::LoadError& e) {
      dv::Log::Error(Path() + ": " + e.what());
    }
    Build(count);
  }
  Refresh();
}

void LevelSelectPanel::Build(int count) {
  dv::SceneObject* prototype = cell.Get();
  dv::RectLayout* grid = content.Get();
  if (!prototype || !grid || columns < 1) return;
  prototype->SetActive(false);
  // Rounds up so a part-filled last row gets its height: 10 levels in 4 columns make (10 + 3) / 4
  // = 3 rows, and cells of 132 with gaps of 20 make the content 3 * 152 + 20 = 476 high.
  int rows = (count + columns - 1) / columns;
  grid->sizeDelta.y = rows * (cellSize + spacing) + spacing;
  float width = columns * cellSize + (columns - 1) * spacing;
  for (int i = 0; i < count; ++i) {
    dv::SceneObject* copy = object().engine()->Instantiate(*prototype, &grid->object());
    copy->SetName("BtnLevel_" + std::to_string(i + 1));
    if (auto* r = copy->GetComponent<dv::RectLayout>()) {
      r->anchorMin = r->anchorMax = {0.5f, 1};
      r->pivot = {0.5f, 0.5f};
      r->sizeDelta = {cellSize, cellSize};
      int col = i % columns, row = i / columns;
      // Measured from the content's top centre to the cell's centre, with y negative going down: 4
      // columns are 588 wide, so column 0 sits at -294 + 66 = -228, column 3 at 228, and row 0 at
      // -86.
      r->anchoredPosition = {-width / 2 + cellSize / 2 + col * (cellSize + spacing),
                             -(spacing + cellSize / 2 + row * (cellSize + spacing))};
    }
    if (dv::SceneObject* number = Child(*copy, "Number"))
      if (auto* t = number->GetComponent<dv::TextWidget>()) t->text = std::to_string(i + 1);
    if (auto* button = copy->GetComponent<dv::ButtonWidget>()) {
      // The listener holds a Ref rather than this, so a press after the panel is gone does
      // nothing.
      dv::Ref<LevelSelectPanel> self(this);
      button->onClick.AddListener([self, i] {
        if (LevelSelectPanel* panel = self.Get()) panel->Choose(i);
      });
    }
    copy->SetActive(true);
    cells_.emplace_back(copy);
  }
}

void LevelSelectPanel::Refresh() {
  int reached = Utils::ReachedLevelIndex();
  for (size_t i = 0; i < cells_.size(); ++i) {
    dv::SceneObject* c = cells_[i].Get();
    if (!c) continue;
    bool open = static_cast<int>(i) <= reached;
    if (dv::SceneObject* lock = Child(*c, "Lock")) lock->SetActive(!open);
    if (dv::SceneObject* number = Child(*c, "Number")) number->SetActive(open);
    if (dv::SceneObject* current = Child(*c, "Current")) current->SetActive(static_cast<int>(i) == Utils::LEVEL_INDEX);
  }
}

dv::SceneObject* LevelSelectPanel::CellOf(int levelIndex) const {
  return levelIndex >= 0 && levelIndex < static_cast<int>(cells_.size()) ? cells_[levelIndex].Get() : nullptr;
}

void LevelSelectPanel::Choose(int levelIndex) {
  if (levelIndex < 0 || levelIndex > Utils::ReachedLevelIndex()) return;
  SoundManager::PlayIfAny(&SoundManager::acClick);
  // Set before the load is requested: -1 marks the current level as ordinary play, any other index
  // as a replay.
  Utils::replayLevelIndex = levelIndex == Utils::LEVEL_INDEX ? -1 : levelIndex;
  object().SetActive(false);
  if (MenuController* m = menu.Get()) m->LoadScenePlay();
}

void LevelSelectPanel::Close() {
  SoundManager::PlayIfAny(&SoundManager::acClick);
  object().SetActive(false);
}
