#pragma once
#include <functional>
#include <string>

#include "game/levelplay/LevelConfig.h"
#include "game/levelplay/MapLevelManager.h"
#include "game/levelplay/MissionType.h"
#include "platform/engine/Component.h"
#include "platform/engine/FieldTypes.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Template.h"
#include "platform/render/Sprite.h"

namespace dv {
class ImageWidget;
class TextWidget;
struct PhysicsMaterial;
}  // namespace dv

class CamFollow;

// Controls the play of one level in the play scene: picks and places the level
// template, fills the play screen's texts, and holds the level's shared state.
class GameManager : public dv::Component {
 public:
  enum class GAMESTATE : int32_t { BEGIN = 0, PLAYING = 1, WIN = 2, LOSE = 3 };

  static inline dv::Ref<GameManager> Instance;
  static inline int countpasslevel = 0;
  // A level a designer plays straight from its file (the command line's --level-file);
  // it replaces the level list's choice.
  static inline dv::Template levelFromFile;
  // The file of the level placed in this scene (an asset path, or the file given to sim).
  std::string levelPath;

  dv::Ref<dv::SceneObject> effectCamera, BtnReplay, bouderCoinFly, btnx3Coin, btnTabNext, phaohoa, btnReplay2,
      btnSkipLevelLose, warningAchievment;
  dv::Sprite loseSp;
  dv::AssetRef<dv::PhysicsMaterial> matStone;
  bool playerMove = false;
  int counthatwater = 0;
  MissionType mSavePrincess, mCollect, mOpenChest, mKill;
  dv::Ref<dv::ImageWidget> imgQuestImage;
  dv::Ref<dv::TextWidget> txtQuestText, txtLevel, levelTextGameOver, txtCoin, txtCoinWin;
  bool isTest = false;
  bool canUseTrail = false;
  GAMESTATE gameState = GAMESTATE::BEGIN;
  dv::AssetRef<LevelConfig> levelConfig;
  dv::Ref<MapLevelManager> mapLevel;
  int totalGems = 0;
  dv::Ref<CamFollow> _camFollow;
  dv::Ref<dv::ImageWidget> gPanelWin;
  dv::Ref<dv::SceneObject> NoAds;
  dv::Ref<dv::SceneObject> gTargetFollow;
  int coinTemp = 0;
  int enemyKill = 0;
  bool playingSoundLava = false;

  void LoadLevelToPlay(int realLevelIndex);
  void PlaceLevel(const dv::SceneObject& level, const std::string& name);
  void OnUpdateCoin();
  void OnInitQuestText(MapLevelManager::QUEST_TYPE questType);
  void OnChange(const dv::Sprite& sprite, const std::string& text);
  void CheckDisplayWarningAchievement();
  void PlaySoundLavaOnWater();
  void ActiveCamEff();

  // The end of a level.
  void ShowWinPanel();
  void ShowLosePanel();
  void LoseDisplay();
  void OnNextLevel();
  void OnX2Coin();
  void OnSkipByVideo();
  void OnReplay();
  void GoToMenu();
  void BtnAchievement();
  void BtnCastle();
  void NoAdsPanelClose();
  void SoundClickButton();
  void BuyRemoveAds();

  // "LEVEL 1" for level index 0; the quest line's number has at least two digits.
  static std::string LevelLabel(int levelIndex);
  // The level this scene plays as the player sees it: a replay's, else the current one.
  static int ShownLevelIndex();
  static std::string QuestLine(int levelIndex, const std::string& text);

  void OnCreate() override;
  void OnStart() override;

 private:
  dv::Routine IEWaitToShowWinLose(bool isWin);
  void PayWin();
  void CountInterstitial();
  // A rewarded video whose reward runs `reward`; the no-video panel when none is ready.
  void OfferVideo(std::function<void()> reward);
  void LeaveFor(const char* scene);
};

DV_ENUM(GameManager::GAMESTATE, {"BEGIN", 0}, {"PLAYING", 1}, {"WIN", 2}, {"LOSE", 3});
