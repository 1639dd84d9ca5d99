/*
 * Logs the warning here, so the template header needs no DConsole include.
 */
#include "ads/Singleton.h"

#include "devtools/DConsole.h"

void WarnNoSingletonYet(const std::string& typeName) {
  DConsole::LogWarning("Singleton: no instance of " + typeName + " yet; looking for one");
}
