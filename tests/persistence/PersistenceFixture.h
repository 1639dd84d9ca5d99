/*
 * Gives each test the static progress values of a fresh start, no controller instance and an empty
 * store in memory, so that nothing carries over through the statics from one test to the next.
 */
#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "TestSupport.h"
#include "persistence/DataController.h"
#include "persistence/DataParam.h"
#include "persistence/Utils.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/services/LocalClock.h"

namespace dv::test {

// The progress holders at their program-start values, over a fresh store in memory.
class PersistenceFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    Utils::LEVEL_INDEX = 0;
    Utils::currentCoin = 0;
    Utils::useMediumImage = Utils::isSoundOn = Utils::isMusicOn = Utils::isVibrateOn = Utils::isRemoveAds = false;
    Utils::curDailyGift = 0;
    Utils::cantakegiftdaily = false;
    Utils::skinSword.clear();
    DataParam::currentHero = DataParam::currentLevelCastle = DataParam::firsttime = 0;
    DataController::instance = nullptr;
    store = PreferenceStore::OpenInMemory();
  }
  // Undoes a clock override a test may have set, which would otherwise reach later tests.
  void TearDown() override { LocalClock::ClearOverride(); }

  // Held for the whole test, so derived tests can fill it before a load and read it after a save.
  std::unique_ptr<PreferenceStore> store;
};

}  // namespace dv::test
