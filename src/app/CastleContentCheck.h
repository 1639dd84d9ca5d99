#pragma once
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

class CastlePanel;

namespace dv {

class SceneObject;

// What author verify reads in a castle popup: a rising price for every build step,
// one gathered image per piece under BG, a draw clip that flips often enough before
// it ends, and a builder whose animation strikes.
class CastleContentCheck {
 public:
  CastleContentCheck(std::string name, std::ostream& err) : name_(std::move(name)), err_(err) {}

  // One line on err per fault; false when there was any. Files without a castle pass.
  bool Check(const std::vector<std::unique_ptr<SceneObject>>& roots);

 private:
  void CheckPanel(const CastlePanel& panel);
  void Fault(const CastlePanel& panel, const std::string& text);

  std::string name_;
  std::ostream& err_;
  bool ok_ = true;
};

}  // namespace dv
