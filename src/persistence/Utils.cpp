/*
 * Holds the level, settings and daily-gift state as statics and copies them to and from the
 * preference store. LoadGameData fills the statics and corrects a level or gift day that is out of
 * range; after that, each small saver writes back the value it is responsible for, so changing a
 * static alone persists nothing. The daily-reward stamp, the normal skin and the real level index
 * have no static and go straight to the store. Coins are not read or written here, although their
 * balance is kept in currentCoin.
 */
#include "persistence/Utils.h"

#include <algorithm>

#include "platform/engine/Log.h"
#include "platform/engine/Reflection.h"
#include "platform/prefs/Prefs.h"
#include "platform/services/LocalClock.h"

using dv::Prefs;

int Utils::LEVEL_INDEX = 0;
int Utils::replayLevelIndex = -1;
int Utils::currentCoin = 0;
bool Utils::useMediumImage = false;
// These false values hold only until LoadGameData runs, which turns sound and music on when the
// store has no entry for them.
bool Utils::isSoundOn = false;
bool Utils::isMusicOn = false;
bool Utils::isVibrateOn = false;
bool Utils::isRemoveAds = false;
int Utils::curDailyGift = 0;
bool Utils::cantakegiftdaily = false;
std::string Utils::skinSword;
std::string Utils::APP_ID;
std::string Utils::BANNER_ID;
std::string Utils::INTERS_ID;
std::string Utils::VIDEO_ID;

DV_ENUM(Utils::QUAL_IMAGE, {"VERY_LOW", 0}, {"LOW", 1}, {"MEDIUM", 2}, {"HEIGH", 3}, {"VERY_HEIGH", 4}, {"ULTRA", 5});

DV_STATIC_HOLDER(Utils) {
  holder.Field("LEVEL_INDEX", &Utils::LEVEL_INDEX)
      .Field("currentCoin", &Utils::currentCoin)
      .Field("useMediumImage", &Utils::useMediumImage)
      .Field("isSoundOn", &Utils::isSoundOn)
      .Field("isMusicOn", &Utils::isMusicOn)
      .Field("isVibrateOn", &Utils::isVibrateOn)
      .Field("isRemoveAds", &Utils::isRemoveAds)
      .Field("curDailyGift", &Utils::curDailyGift)
      .Field("cantakegiftdaily", &Utils::cantakegiftdaily)
      .Field("skinSword", &Utils::skinSword);
}

void Utils::LoadGameData() {
  LEVEL_INDEX = Prefs::GetInt(LEVEL_KEY, 0);
  if (LEVEL_INDEX < 0) {
    dv::Log::Warning("stored level " + std::to_string(LEVEL_INDEX) + " is negative; level 0 is used");
    LEVEL_INDEX = 0;
  }
  // Flags are stored as integers, and a number other than 0 reads as true.
  useMediumImage = Prefs::GetInt(KEY_QUALITY_IMAGE, 0) != 0;
  isSoundOn = Prefs::GetInt(KEY_SOUND, 1) != 0;
  isMusicOn = Prefs::GetInt(KEY_MUSIC, 1) != 0;
  isVibrateOn = Prefs::GetInt(KEY_VIBRATE, 0) != 0;
  isRemoveAds = Prefs::GetInt(KEY_REMOVE_ADS, 0) != 0;
  skinSword = GetCurSkinSword();
  // 8 follows the last day's gift: the calendar starts over, in memory only.
  curDailyGift = Prefs::GetInt(KEY_CURRENT_DAILY_GIFT, 1);
  // Day 8 or above restarts at 1 quietly, since 8 is an expected value; 0 or less also gives 1 but
  // is logged.
  if (curDailyGift >= 8) {
    curDailyGift = 1;
  } else if (curDailyGift < 1) {
    dv::Log::Warning("stored daily-gift day " + std::to_string(curDailyGift) + " is outside 1..7; day 1 is used");
    curDailyGift = 1;
  }
}

void Utils::SaveLevel() {
  Prefs::Batch batch;
  Prefs::SetInt(LEVEL_KEY, LEVEL_INDEX);
  // The record only rises: with 12 reached, saving level 5 leaves it at 12, while saving level 13
  // lifts it to 13.
  if (LEVEL_INDEX > Prefs::GetInt(KEY_LEVEL_REACHED, 0)) Prefs::SetInt(KEY_LEVEL_REACHED, LEVEL_INDEX);
  batch.Commit();
}

// The maximum matters when LEVEL_INDEX has moved on in memory but SaveLevel has not run yet.
int Utils::ReachedLevelIndex() { return std::max(Prefs::GetInt(KEY_LEVEL_REACHED, 0), LEVEL_INDEX); }

// Covers the level alone; a changed setting needs its own saver.
void Utils::SaveGameData() { SaveLevel(); }

void Utils::SaveCoin() {}

void Utils::SaveImageSeting() { Prefs::SetInt(KEY_QUALITY_IMAGE, useMediumImage ? 1 : 0); }

void Utils::ChangeSound() { Prefs::SetInt(KEY_SOUND, isSoundOn ? 1 : 0); }

void Utils::ChangeMusic() { Prefs::SetInt(KEY_MUSIC, isMusicOn ? 1 : 0); }

void Utils::ChangeVibrate() { Prefs::SetInt(KEY_VIBRATE, isVibrateOn ? 1 : 0); }

void Utils::SaveRemoveAds() { Prefs::SetInt(KEY_REMOVE_ADS, isRemoveAds ? 1 : 0); }

std::string Utils::SReward() { return Prefs::GetString(KEY_DAILY_REWARD, ""); }

std::string Utils::TodayStamp() {
  dv::LocalDateTime now = dv::LocalClock::Now();
  return std::to_string(now.day) + "_" + std::to_string(now.month);
}

// Tests equality of text, so writer and reader must share TodayStamp; with a new format, a reward
// claimed earlier the same day would look unclaimed.
bool Utils::IsClaimReward() { return SReward() == TodayStamp(); }

void Utils::HasClaimReward() { Prefs::SetString(KEY_DAILY_REWARD, TodayStamp()); }

void Utils::SaveDailyGift() { Prefs::SetInt(KEY_CURRENT_DAILY_GIFT, curDailyGift); }

void Utils::SetSkinNormal(const std::string& skinName) { Prefs::SetString(KEY_SKIN_NORMAL, skinName); }

std::string Utils::GetCurSkinSword() { return Prefs::GetString(KEY_SKIN_SWORD, DEFAULT_SKIN_SWORD); }

// Updates the store but not skinSword, which LoadGameData fills from the same key.
void Utils::SetSkinSword(const std::string& skinName) { Prefs::SetString(KEY_SKIN_SWORD, skinName); }

int Utils::RealLevelIndex() { return Prefs::GetInt(REAL_INDEX_LEVEL_PLAY, 0); }

// The value is stored unchecked and independently of LEVEL_INDEX and the highest level reached.
void Utils::RealLevelIndex(int value) { Prefs::SetInt(REAL_INDEX_LEVEL_PLAY, value); }
