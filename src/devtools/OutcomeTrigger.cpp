/*
 * Starts a routine with the component that waits for `after`, then reports the chosen outcome to
 * the level map.
 */
#include "devtools/OutcomeTrigger.h"

#include "game/levelplay/MapLevelManager.h"
#include "platform/engine/Log.h"
#include "platform/engine/Reflection.h"

void OutcomeTrigger::OnStart() { StartRoutine(Report()); }

dv::Routine OutcomeTrigger::Report() {
  co_await dv::Wait(after);
  // Looked up after the wait, so the map current at that moment gets the report.
  MapLevelManager* map = MapLevelManager::Instance.Get();
  if (!map) {
    dv::Log::Warning("OutcomeTrigger: no level map to report to");
    co_return;
  }
  if (win) map->OnWin();
  else map->OnLose();
}

DV_COMPONENT(OutcomeTrigger) {
  type.Field("win", &OutcomeTrigger::win);
  type.Field("after", &OutcomeTrigger::after);
}
