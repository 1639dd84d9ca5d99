#pragma once
#include <cstdint>
#include <string>

// Progress and settings held in memory for both scenes, with their preference keys.
class Utils {
 public:
  enum class QUAL_IMAGE : int32_t { VERY_LOW = 0, LOW = 1, MEDIUM = 2, HEIGH = 3, VERY_HEIGH = 4, ULTRA = 5 };

  static int LEVEL_INDEX;
  static int currentCoin;
  static bool useMediumImage;
  static bool isSoundOn;
  static bool isMusicOn;
  static bool isVibrateOn;
  static bool isRemoveAds;
  static int curDailyGift;
  static bool cantakegiftdaily;
  static std::string skinSword;
  // A level chosen in the menu's level select to play again (-1: the current level).
  // It changes no progress: LEVEL_INDEX stays where the player is.
  static int replayLevelIndex;

  QUAL_IMAGE _quality = QUAL_IMAGE::VERY_LOW;

  // Coins for a won level.
  static constexpr int BASE_COIN = 100;

  // Keys are the application identifier and a suffix; fixed here so that saves
  // keep their keys whatever the build calls itself.
  static inline const std::string APP_PREFIX = "Drovanel";
  static inline const std::string LEVEL_KEY = APP_PREFIX + ".level";
  // The highest level index ever reached (the level select's unlocked levels).
  static inline const std::string KEY_LEVEL_REACHED = APP_PREFIX + ".level.reached";
  static inline const std::string COIN_KEY = APP_PREFIX + ".coin";
  static inline const std::string KEY_PLAYER_SKIN = APP_PREFIX + ".player.skin";
  static inline const std::string KEY_HERO_SELECTED = APP_PREFIX + ".hero.selected";
  static inline const std::string KEY_QUALITY_IMAGE = APP_PREFIX + ".quality.image";
  static inline const std::string KEY_SOUND = APP_PREFIX + ".change.sound";
  static inline const std::string KEY_MUSIC = APP_PREFIX + ".change.music";
  static inline const std::string KEY_VIBRATE = APP_PREFIX + ".change.vibrate";
  static inline const std::string KEY_REMOVE_ADS = APP_PREFIX + ".removeads";
  static inline const std::string KEY_DAILY_REWARD = APP_PREFIX + ".KEY_DAILY_REWARD";
  static inline const std::string KEY_CURRENT_DAILY_GIFT = APP_PREFIX + ".KEY_CURRENT_DAILY_GIFT";
  static inline const std::string KEY_SKIN_NORMAL = APP_PREFIX + ".skin.hero.normal";
  static inline const std::string KEY_SKIN_SWORD = APP_PREFIX + ".skin.hero.sword";
  static inline const std::string REAL_INDEX_LEVEL_PLAY = "real_index_level_play";
  static inline const std::string DEFAULT_SKIN_SWORD = "kiem";

  static inline const std::string QUAL_VERY_HEIGHT = "Very High";
  static inline const std::string QUAL_HEIGHT = "High";
  static inline const std::string QUAL_MEDIUM = "Medium";
  static inline const std::string QUAL_LOW = "Low";

  static inline const std::string TAG_STICKBARRIE = "StickBarrie";
  static inline const std::string TAG_LAVA = "Trap_Lava";
  static inline const std::string TAG_GAS = "Trap_Gas";
  static inline const std::string TAG_WIN = "Tag_Win";
  static inline const std::string TAG_STONE = "Tag_Stone";
  static inline const std::string TAG_CHEST = "Chest";
  static inline const std::string TAG_WALL_BOTTOM = "Wall_Bottom";
  static inline const std::string TAG_SWORD = "Sword";

  // Store and ad identifiers; nothing reads them, the ad configuration holds the live ones.
  static inline const std::string INAPP_REMOVE_ADS = APP_PREFIX;
  static std::string APP_ID;
  static std::string BANNER_ID;
  static std::string INTERS_ID;
  static std::string VIDEO_ID;

  static void LoadGameData();
  static void SaveLevel();
  // The highest level index reached so far: the stored one, or the current level if higher.
  static int ReachedLevelIndex();
  static void SaveGameData();
  // Coins persist with the collection save data; kept so callers may go on calling it.
  static void SaveCoin();
  static void SaveImageSeting();
  static void ChangeSound();
  static void ChangeMusic();
  static void ChangeVibrate();
  static void SaveRemoveAds();
  static std::string SReward();
  static bool IsClaimReward();
  static void HasClaimReward();
  static void SaveDailyGift();
  static void SetSkinNormal(const std::string& skinName);
  static std::string GetCurSkinSword();
  static void SetSkinSword(const std::string& skinName);
  // Read from and written to the store on every access: no copy in memory.
  static int RealLevelIndex();
  static void RealLevelIndex(int value);
  // Today's stamp: day of the month, "_", month number, without leading zeros.
  static std::string TodayStamp();
};
