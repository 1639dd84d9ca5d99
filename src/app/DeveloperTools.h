#pragma once
#include <string>

namespace dv {

class Engine;

// The developers' console and screenshot key, placed by the app only when asked
// for (--debug), so players never see them. They outlive every scene load.
class DeveloperTools {
 public:
  static constexpr const char* kTemplate = "templates/managers/DConsole.json";
  // Empty, or why the tools cannot be placed (the game goes on without them).
  static std::string Place(Engine& engine);
};

}  // namespace dv
