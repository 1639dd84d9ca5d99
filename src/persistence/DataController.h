#pragma once
#include <string>
#include <vector>

#include "persistence/DataAchievement.h"
#include "persistence/HeroData.h"
#include "persistence/SaveCastle.h"
#include "persistence/SaveDataAchievement.h"
#include "persistence/SaveHero.h"
#include "platform/engine/Component.h"
#include "platform/engine/FieldTypes.h"
#include "platform/engine/Ref.h"

// The player's collections (heroes, achievements, castle pieces) with the coin
// balance, selected hero, castle level and first-time flag. One instance lives
// for the whole run; it loads at creation and saves when the app loses focus or
// is paused, and wherever progress changes for good (SaveProgress), so a process
// that dies loses nothing it had paid out.
class DataController : public dv::Component {
 public:
  static constexpr int kCastlePieces = 27;

  std::vector<SaveDataAchievement> saveDataAchievement;
  DataAchievement dataAchievement;
  HeroData heroData;
  std::vector<SaveHero> savehero;
  std::vector<SaveCastle> saveCastle;
  static dv::Ref<DataController> instance;

  void OnCreate() override;
  void OnAppFocus(bool focused) override;
  void OnAppPause(bool paused) override;
  void OnDestroy() override;

  void LoadData();
  // Every value of this holder, in one transaction.
  void SaveData();
  // At once, after a payout, purchase, claim or build: the level number with every
  // value of SaveData, in one transaction. Without a live instance only the level.
  static void SaveProgress();
  void DoAchievment(int index, int add);
  bool CheckWarningAchievement();

 private:
  dv::Json jData;
  std::string strHero;
  std::string strAchievement;
  std::string strCastle;
  int currentLevel = 0;
  bool checkAchi = false;
  int clearedHandle_ = 0;
};
