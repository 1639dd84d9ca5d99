#pragma once
#include <string>

// The developers' log. Its lines reach the platform log while Config::isDebug is
// set; with the flag off every call does nothing.
class DConsole {
 public:
  static void Log(const std::string& message);
  static void LogWarning(const std::string& message);
  static void LogError(const std::string& message);
};
