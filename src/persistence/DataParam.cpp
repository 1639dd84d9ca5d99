/*
 * Gives the shared statics their starting values and sets the pacing clock. LoadData in
 * DataController calls FirstUse, then replaces the hero, castle level and first-time flag with
 * stored values.
 */
#include "persistence/DataParam.h"

#include "platform/engine/Reflection.h"

int DataParam::currentHero = 0;
int DataParam::currentLevelCastle = 0;
int DataParam::firsttime = 0;
int DataParam::levelpassshowad = 5;
int DataParam::delayshowAds = 2;
float DataParam::timedelayShowAds = 30.0f;
dv::LocalDateTime DataParam::oldTimeShowAds = dv::LocalClock::Now();

void DataParam::FirstUse() {
  // Survives between calls, so a repeated LoadData does not move the pacing time forward.
  static bool started = false;
  if (started) return;
  started = true;
  oldTimeShowAds = dv::LocalClock::Now();
}

DV_STATIC_HOLDER(DataParam) {
  holder.Field("currentHero", &DataParam::currentHero)
      .Field("currentLevelCastle", &DataParam::currentLevelCastle)
      .Field("firsttime", &DataParam::firsttime)
      .Field("levelpassshowad", &DataParam::levelpassshowad)
      .Field("delayshowAds", &DataParam::delayshowAds)
      .Field("timedelayShowAds", &DataParam::timedelayShowAds)
      .Field("oldTimeShowAds", &DataParam::oldTimeShowAds);
}
