#pragma once
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

namespace dv {

class SceneObject;

// What author verify reads in a scene with achievement rows: one row per catalogue entry,
// numbered 0..n-1 once each, every entry with at least one tier, and at least the five
// entries that a won level feeds.
class AchievementRowsCheck {
 public:
  AchievementRowsCheck(std::string name, std::ostream& err) : name_(std::move(name)), err_(err) {}

  // One line on err per fault; false when there was any. A scene without rows passes.
  bool Check(const std::vector<std::unique_ptr<SceneObject>>& roots);

 private:
  void Fault(const std::string& text);

  std::string name_;
  std::ostream& err_;
  bool ok_ = true;
};

}  // namespace dv
