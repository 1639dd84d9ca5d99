/*
 * Checks how the settings and progress held in Utils travel to and from a key-value store. The
 * fixture supplies the store; a test puts entries in it and calls LoadGameData, or sets a field,
 * calls a save method and reads the entries back. Memory and store can differ until one of those
 * calls is made. Date tests set LocalClock first, because the claim stamp is made from its day and
 * month.
 */
#include "persistence/Utils.h"

#include <functional>
#include <variant>

#include "persistence/PersistenceFixture.h"

namespace dv {
namespace {

using UtilsTest = test::PersistenceFixture;

TEST_F(UtilsTest, AFreshInstallLoadsTheDefaults) {
  Utils::LoadGameData();
  EXPECT_EQ(Utils::LEVEL_INDEX, 0);
  EXPECT_TRUE(Utils::isSoundOn);
  EXPECT_TRUE(Utils::isMusicOn);
  EXPECT_FALSE(Utils::isVibrateOn);
  EXPECT_FALSE(Utils::useMediumImage);
  EXPECT_FALSE(Utils::isRemoveAds);
  EXPECT_EQ(Utils::curDailyGift, 1);
  EXPECT_EQ(Utils::skinSword, "kiem");
  EXPECT_FALSE(Utils::IsClaimReward());
  EXPECT_EQ(Utils::SReward(), "");
  EXPECT_EQ(Utils::RealLevelIndex(), 0);
  // Loading writes nothing.
  EXPECT_TRUE(store->Entries().empty());
}

TEST_F(UtilsTest, EveryWriteUsesItsExactKey) {
  struct Case {
    const char* key;
    std::function<void()> write;
    // The alternative held here also picks the entry type to expect, Int or String.
    std::variant<int, std::string> stored;
  };
  // Fixes the day so that the claim stamp in the table can be a constant: 5 March gives 5_3.
  LocalClock::SetOverride("2024-03-05", "");
  const Case cases[] = {
      {"Drovanel.level", [] { Utils::LEVEL_INDEX = 12; Utils::SaveLevel(); }, 12},
      {"Drovanel.level", [] { Utils::LEVEL_INDEX = 13; Utils::SaveGameData(); }, 13},
      {"Drovanel.quality.image", [] { Utils::useMediumImage = true; Utils::SaveImageSeting(); }, 1},
      {"Drovanel.change.sound", [] { Utils::isSoundOn = false; Utils::ChangeSound(); }, 0},
      {"Drovanel.change.music", [] { Utils::isMusicOn = true; Utils::ChangeMusic(); }, 1},
      {"Drovanel.change.vibrate", [] { Utils::isVibrateOn = true; Utils::ChangeVibrate(); }, 1},
      {"Drovanel.removeads", [] { Utils::isRemoveAds = true; Utils::SaveRemoveAds(); }, 1},
      {"Drovanel.KEY_CURRENT_DAILY_GIFT", [] { Utils::curDailyGift = 8; Utils::SaveDailyGift(); }, 8},
      {"Drovanel.KEY_DAILY_REWARD", [] { Utils::HasClaimReward(); }, std::string("5_3")},
      {"Drovanel.skin.hero.normal", [] { Utils::SetSkinNormal("hero_a"); }, std::string("hero_a")},
      {"Drovanel.skin.hero.sword", [] { Utils::SetSkinSword("hero_a_sword"); }, std::string("hero_a_sword")},
      {"real_index_level_play", [] { Utils::RealLevelIndex(41); }, 41},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    // Emptied before each write, so that the count of one entry also shows that nothing went to
    // another key.
    store->DeleteAll();
    c.write();
    auto entries = store->Entries();
    // The level also raises the highest level reached, under its own key.
    if (std::string(c.key) == "Drovanel.level") {
      auto reached = std::find_if(entries.begin(), entries.end(),
                                  [](const auto& e) { return e.key == "Drovanel.level.reached"; });
      ASSERT_NE(reached, entries.end());
      EXPECT_EQ(reached->intValue, std::get<int>(c.stored));
      // Taken out once checked, so the level cases meet the same one-entry test as the others.
      entries.erase(reached);
    }
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].key, c.key);
    if (auto* i = std::get_if<int>(&c.stored)) {
      EXPECT_EQ(entries[0].type, PrefType::Int);
      EXPECT_EQ(entries[0].intValue, *i);
    } else {
      EXPECT_EQ(entries[0].type, PrefType::String);
      EXPECT_EQ(entries[0].text, std::get<std::string>(c.stored));
    }
  }
}

TEST_F(UtilsTest, StoredValuesLoadWithAnyNonZeroSwitchOn) {
  store->SetInt("Drovanel.level", 7);
  store->SetInt("Drovanel.change.sound", 0);
  // The saves above write 1 for on, yet 5, -1 and 2 must load as on too: what counts is being
  // different from zero.
  store->SetInt("Drovanel.change.music", 5);
  store->SetInt("Drovanel.change.vibrate", -1);
  store->SetInt("Drovanel.quality.image", 2);
  store->SetString("Drovanel.skin.hero.sword", "axe");
  Utils::LoadGameData();
  EXPECT_EQ(Utils::LEVEL_INDEX, 7);
  EXPECT_FALSE(Utils::isSoundOn);
  EXPECT_TRUE(Utils::isMusicOn);
  EXPECT_TRUE(Utils::isVibrateOn);
  EXPECT_TRUE(Utils::useMediumImage);
  EXPECT_EQ(Utils::skinSword, "axe");
}

TEST_F(UtilsTest, DailyGiftDayLoadsWithinTheWeek) {
  // Days past 7 start again at 1 in silence, and 8 is a value the save accepts. 0 and -4 also load
  // as 1, but with a warning.
  struct Case {
    int stored;
    int loaded;
    bool warned;
  } cases[] = {{1, 1, false}, {7, 7, false}, {8, 1, false}, {99, 1, false}, {0, 1, true}, {-4, 1, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    store->SetInt("Drovanel.KEY_CURRENT_DAILY_GIFT", c.stored);
    // Made anew for each case, so a warning from an earlier one cannot count.
    test::LogCapture log;
    Utils::LoadGameData();
    EXPECT_EQ(Utils::curDailyGift, c.loaded);
    EXPECT_EQ(log.Contains(LogType::Warning, "daily-gift day"), c.warned);
    // The start-over is in memory only.
    EXPECT_EQ(store->GetInt("Drovanel.KEY_CURRENT_DAILY_GIFT", 0), c.stored);
  }
}

TEST_F(UtilsTest, DateStampIsDayUnderscoreMonth) {
  // Day and month carry no leading zeros, so the separator is needed: without it 1 December and 11
  // February would both read 112.
  struct Case {
    const char* date;
    const char* stamp;
  } cases[] = {{"2024-03-05", "5_3"}, {"2024-11-12", "12_11"}, {"2024-12-01", "1_12"}, {"2025-02-11", "11_2"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.date);
    ASSERT_TRUE(LocalClock::SetOverride(c.date, "08:00"));
    EXPECT_EQ(Utils::TodayStamp(), c.stamp);
  }
}

TEST_F(UtilsTest, ClaimIsTodayOnlyByStampText) {
  struct Case {
    const char* claimed;
    const char* asked;
    bool claimedToday;
  } cases[] = {
      {"2024-12-01", "2024-12-01", true},
      {"2024-12-01", "2025-02-11", false},  // 1_12 and 11_2 stay apart
      {"2024-03-05", "2024-03-06", false},
      {"2024-03-05", "2025-03-05", true},  // the year is not in the stamp
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.claimed) + " then " + c.asked);
    // The claim is stored under the first date and asked about under the second, so the clock has
    // to be set again between the two calls.
    LocalClock::SetOverride(c.claimed, "");
    Utils::HasClaimReward();
    LocalClock::SetOverride(c.asked, "");
    EXPECT_EQ(Utils::IsClaimReward(), c.claimedToday);
  }
  store->SetString("Drovanel.KEY_DAILY_REWARD", "not a stamp");
  EXPECT_FALSE(Utils::IsClaimReward());
}

TEST_F(UtilsTest, ASetClockRunsOnWithGameTimePastMidnight) {
  test::TestEngine t;
  LocalClock::SetOverride("2024-12-31", "23:59");
  EXPECT_EQ(Utils::TodayStamp(), "31_12");
  // 61 times 60 frames is 61 s of game time, which takes 23:59 past midnight and changes day,
  // month and year at once.
  t.Frames(61 * 60);
  EXPECT_EQ(Utils::TodayStamp(), "1_1");
  EXPECT_EQ(LocalClock::Now().year, 2025);
}

TEST_F(UtilsTest, SaveCoinLeavesTheStoreUntouched) {
  // An entry set beforehand makes either kind of write visible: under this key the value would no
  // longer be 40, under another the count would be 2.
  store->SetInt("totalcoin", 40);
  Utils::currentCoin = 1000;
  Utils::SaveCoin();
  auto entries = store->Entries();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].intValue, 40);
}

TEST_F(UtilsTest, RealLevelIndexReadsTheStoreOnEveryAccess) {
  Utils::RealLevelIndex(3);
  // Changes the store directly: a value remembered from the call above would give 3, not 9. A
  // missing key reads as 0.
  store->SetInt("real_index_level_play", 9);
  EXPECT_EQ(Utils::RealLevelIndex(), 9);
  store->DeleteKey("real_index_level_play");
  EXPECT_EQ(Utils::RealLevelIndex(), 0);
}

}  // namespace
}  // namespace dv
