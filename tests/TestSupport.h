#pragma once
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace dv::test {

inline constexpr double kFrame = 1.0 / 60.0;

// An engine over the test fixtures folder, stepped with a fixed clock.
struct TestEngine {
  Engine engine{EngineOptions{DROVANEL_TEST_FIXTURES, 1}};
  void Frames(int count, double seconds = kFrame) {
    for (int i = 0; i < count; ++i) engine.Frame(seconds);
  }
};

// Collects every log line while it lives.
struct LogCapture {
  std::vector<std::pair<LogType, std::string>> lines;
  ScopedLogListener listener{[this](LogType t, const std::string& s) { lines.emplace_back(t, s); }};
  int Count(LogType type) const {
    int n = 0;
    for (const auto& l : lines) n += l.first == type;
    return n;
  }
  bool Contains(LogType type, const std::string& fragment) const {
    for (const auto& l : lines)
      if (l.first == type && l.second.find(fragment) != std::string::npos) return true;
    return false;
  }
};

}  // namespace dv::test
