#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace dv {

enum class LogType { Info, Warning, Error, Exception };

const char* LogTypeName(LogType type);

// The process-wide log. Lines go to every listener (the sim report, the debug
// console, stderr in the window build) with their type. A line may name where it
// came from (an exception's component and hook): line listeners get it joined to
// the message as "origin: message", message listeners get the two apart.
class Log {
 public:
  using Listener = std::function<void(LogType, const std::string&)>;
  using MessageListener = std::function<void(const std::string& message, const std::string& origin, LogType)>;

  static void Info(std::string_view text) { Write(LogType::Info, text); }
  static void Warning(std::string_view text) { Write(LogType::Warning, text); }
  static void Error(std::string_view text) { Write(LogType::Error, text); }
  static void Exception(std::string_view text) { Write(LogType::Exception, text); }
  static void Exception(std::string_view message, std::string_view origin) {
    Write(LogType::Exception, message, origin);
  }
  static void Write(LogType type, std::string_view text, std::string_view origin = {});

  // Returns a handle for RemoveListener.
  static int AddListener(Listener listener);
  static int AddMessageListener(MessageListener listener);
  static void RemoveListener(int handle);
};

// Removes its listener when it goes out of scope.
class ScopedLogListener {
 public:
  explicit ScopedLogListener(Log::Listener listener) : handle_(Log::AddListener(std::move(listener))) {}
  ~ScopedLogListener() { Log::RemoveListener(handle_); }
  ScopedLogListener(const ScopedLogListener&) = delete;
  ScopedLogListener& operator=(const ScopedLogListener&) = delete;

 private:
  int handle_;
};

}  // namespace dv
