#pragma once
#include <string>

#include "platform/services/LocalClock.h"

// Selected hero, castle progress, first-time flag and the pacing values of the
// interstitial bookkeeping; the first three persist with the collection save data.
class DataParam {
 public:
  static int currentHero;
  static int currentLevelCastle;
  static int firsttime;
  static int levelpassshowad;
  static int delayshowAds;
  static float timedelayShowAds;
  // The local time when the holder is first used (see FirstUse).
  static dv::LocalDateTime oldTimeShowAds;

  static inline const std::string CURRENTHERO = "currenthero";
  static inline const std::string SAVEHERO = "savehero";
  static inline const std::string SAVEACHIEVEMENT = "saveachievement";
  static inline const std::string SAVECASTLE = "savecastle";
  static inline const std::string CURRENTLEVELCASTLE = "currentlevelcastle";
  static inline const std::string TOTALCOIN = "totalcoin";
  static inline const std::string FIRSTTIME = "firsttime";

  // Starts the pacing clock once per run, at the first load of the holder, so that
  // a clock set from the command line after start-up is the one it sees.
  static void FirstUse();
};
