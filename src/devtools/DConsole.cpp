/*
 * Passes each message to the platform log at the matching level, reading Config::isDebug afresh on
 * every call.
 */
#include "devtools/DConsole.h"

#include "ads/Config.h"
#include "platform/engine/Log.h"

void DConsole::Log(const std::string& message) {
  if (Config::isDebug) dv::Log::Info(message);
}

void DConsole::LogWarning(const std::string& message) {
  if (Config::isDebug) dv::Log::Warning(message);
}

void DConsole::LogError(const std::string& message) {
  if (Config::isDebug) dv::Log::Error(message);
}
