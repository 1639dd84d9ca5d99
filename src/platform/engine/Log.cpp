/*
 * Keeps one process-wide list of listeners and hands them each written line in the order they were
 * added. Both kinds of listener share that list and one handle sequence, so a single removal
 * routine serves both.
 */
#include "platform/engine/Log.h"

#include <utility>
#include <vector>

namespace dv {

namespace {
struct Entry {
  int handle;
  Log::MessageListener listener;
};
// Built on first use, so a static initializer elsewhere can already log or add a listener.
std::vector<Entry>& Listeners() {
  static std::vector<Entry> listeners;
  return listeners;
}
int nextHandle = 1;
bool writing = false;
}  // namespace

const char* LogTypeName(LogType type) {
  switch (type) {
    case LogType::Info: return "info";
    case LogType::Warning: return "warning";
    case LogType::Error: return "error";
    case LogType::Exception: return "exception";
  }
  return "info";
}

void Log::Write(LogType type, std::string_view text, std::string_view origin) {
  // A listener that logs would recurse forever; its lines are dropped instead.
  if (writing) return;
  writing = true;
  std::string message(text), from(origin);
  auto& listeners = Listeners();
  for (size_t i = 0; i < listeners.size(); ++i) {
    // A throwing listener must neither keep the line from later ones nor leave `writing` set,
    // which would silence the log for good.
    try {
      listeners[i].listener(message, from, type);
    } catch (...) {
    }
  }
  writing = false;
}

int Log::AddListener(Listener listener) {
  return AddMessageListener(
      [listener = std::move(listener)](const std::string& message, const std::string& origin, LogType type) {
        listener(type, origin.empty() ? message : origin + ": " + message);
      });
}

int Log::AddMessageListener(MessageListener listener) {
  int handle = nextHandle++;
  Listeners().push_back({handle, std::move(listener)});
  return handle;
}

// An unknown or already removed handle changes nothing.
void Log::RemoveListener(int handle) {
  auto& listeners = Listeners();
  for (auto it = listeners.begin(); it != listeners.end(); ++it) {
    if (it->handle == handle) {
      listeners.erase(it);
      return;
    }
  }
}

}  // namespace dv
