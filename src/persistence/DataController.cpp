/*
 * Keeps the player's collections in memory and moves them to and from the preference store.
 * LoadData sizes each list from its catalogue, overlays the saved text and then corrects values
 * that are out of range; SaveData writes everything back in one batch. The coin balance lives in
 * Utils and the selected hero and castle level in DataParam, so both methods work on those shared
 * statics as well as on the lists here. DoAchievment changes only memory, and its result reaches
 * the store with the next save.
 */
#include "persistence/DataController.h"

#include "persistence/DataParam.h"
#include "persistence/SaveListJson.h"
#include "persistence/Utils.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/Saturating.h"
#include "platform/engine/SceneObject.h"
#include "platform/prefs/Prefs.h"

using dv::Prefs;

dv::Ref<DataController> DataController::instance;

DV_COMPONENT(DataController) {
  type.Field("saveDataAchievement", &DataController::saveDataAchievement)
      .Field("dataAchievement", &DataController::dataAchievement)
      .Field("heroData", &DataController::heroData)
      .Field("savehero", &DataController::savehero)
      .Field("saveCastle", &DataController::saveCastle);
}

void DataController::OnCreate() {
  // A later scene brings its own copy; the first one stays.
  if (instance && instance.Get() != this) {
    // The surplus copy leaves before it loads or registers a listener, so its clearedHandle_ stays
    // 0 and its OnDestroy has nothing to remove.
    dv::Destroy(&object());
    return;
  }
  instance = this;
  object().KeepAlive();
  LoadData();
  // An erased store means a fresh start: what memory holds must not be saved back over it.
  clearedHandle_ = Prefs::AddClearedListener([this] {
    // Both holders are reloaded because the level and settings belong to Utils, while the coins
    // and collections are read here.
    Utils::LoadGameData();
    LoadData();
  });
}

void DataController::OnDestroy() {
  // The listener captures this, so it must be removed before the object goes; 0 marks that none is
  // registered.
  if (clearedHandle_) Prefs::RemoveClearedListener(clearedHandle_);
  clearedHandle_ = 0;
}

void DataController::OnAppFocus(bool focused) {
  // A surplus copy waiting to be destroyed has never loaded the save, so the instance test keeps
  // it from writing its own lists over the player's.
  if (!focused && instance.Get() == this) SaveData();
}

void DataController::OnAppPause(bool paused) {
  if (paused && instance.Get() == this) SaveData();
}

void DataController::LoadData() {
  DataParam::FirstUse();
  DataParam::currentHero = Prefs::GetInt(DataParam::CURRENTHERO, 0);
  Utils::currentCoin = Prefs::GetInt(DataParam::TOTALCOIN, 0);
  DataParam::firsttime = Prefs::GetInt(DataParam::FIRSTTIME, 0);

  // Resetting to catalogue size first also drops old memory after the store is cleared. With five
  // heroes and three saved records, entries 3 and 4 keep their defaults.
  savehero.assign(heroData.infos.size(), SaveHero{});
  strHero = Prefs::GetString(DataParam::SAVEHERO, "");
  SaveListJson::Read(strHero, savehero, jData, DataParam::SAVEHERO);
  // Set after the read, so a saved false cannot lock hero 0, which is also the fallback for an
  // invalid selection.
  if (!savehero.empty()) savehero[0].unlock = true;

  saveDataAchievement.assign(dataAchievement.infos.size(), SaveDataAchievement{});
  strAchievement = Prefs::GetString(DataParam::SAVEACHIEVEMENT, "");
  SaveListJson::Read(strAchievement, saveDataAchievement, jData, DataParam::SAVEACHIEVEMENT);

  DataParam::currentLevelCastle = Prefs::GetInt(DataParam::CURRENTLEVELCASTLE, 0);
  saveCastle.assign(kCastlePieces, SaveCastle{});
  strCastle = Prefs::GetString(DataParam::SAVECASTLE, "");
  SaveListJson::Read(strCastle, saveCastle, jData, DataParam::SAVECASTLE);

  // Values no screen can show or index: fall back to the nearest sound one.
  if (DataParam::currentHero < 0 || DataParam::currentHero >= static_cast<int>(heroData.infos.size())) {
    // An empty catalogue with hero 0 stored is no mismatch and passes without a warning.
    if (!heroData.infos.empty() || DataParam::currentHero != 0)
      dv::Log::Warning("stored hero " + std::to_string(DataParam::currentHero) + " is not in the catalogue of " +
                       std::to_string(heroData.infos.size()) + " heroes; hero 0 is used");
    DataParam::currentHero = 0;
  }
  if (Utils::currentCoin < 0) {
    dv::Log::Warning("stored coin balance " + std::to_string(Utils::currentCoin) + " is negative; 0 is used");
    Utils::currentCoin = 0;
  }
  if (DataParam::currentLevelCastle < 0 || DataParam::currentLevelCastle > kCastlePieces - 1) {
    // Clamps to the nearer end: with 27 pieces, -3 becomes 0 and 40 becomes 26.
    int fixed = DataParam::currentLevelCastle < 0 ? 0 : kCastlePieces - 1;
    dv::Log::Warning("stored castle level " + std::to_string(DataParam::currentLevelCastle) + " is outside 0.." +
                     std::to_string(kCastlePieces - 1) + "; " + std::to_string(fixed) + " is used");
    DataParam::currentLevelCastle = fixed;
  }
}

void DataController::SaveData() {
  Prefs::Batch batch;
  Prefs::SetString(DataParam::SAVEHERO, SaveListJson::Write(savehero));
  Prefs::SetString(DataParam::SAVEACHIEVEMENT, SaveListJson::Write(saveDataAchievement));
  Prefs::SetInt(DataParam::CURRENTHERO, DataParam::currentHero);
  Prefs::SetString(DataParam::SAVECASTLE, SaveListJson::Write(saveCastle));
  Prefs::SetInt(DataParam::CURRENTLEVELCASTLE, DataParam::currentLevelCastle);
  Prefs::SetInt(DataParam::TOTALCOIN, Utils::currentCoin);
  Prefs::SetInt(DataParam::FIRSTTIME, DataParam::firsttime);
  batch.Commit();
}

void DataController::SaveProgress() {
  // The outer batch spans SaveLevel and SaveData, which each open their own, so that level and
  // payout are stored together.
  Prefs::Batch batch;
  Utils::SaveLevel();
  if (DataController* data = instance.Get()) data->SaveData();
  batch.Commit();
}

void DataController::DoAchievment(int index, int add) {
  // The index must fit both lists, since progress comes from one and the tiers from the other.
  if (index < 0 || index >= static_cast<int>(saveDataAchievement.size()) ||
      index >= static_cast<int>(dataAchievement.infos.size())) {
    dv::Log::Warning("DoAchievment: no achievement " + std::to_string(index) + "; nothing is counted");
    return;
  }
  SaveDataAchievement& r = saveDataAchievement[index];
  // A met tier stops counting until pass is cleared, so progress made in between is not added.
  if (r.pass) return;
  // Saturation holds a huge count at the int limit; wrapping to a negative number would lose the
  // tier.
  r.currentNumber = dv::SaturatingAdd(r.currentNumber, add);
  const auto& contents = dataAchievement.infos[index].contents;
  if (contents.empty()) return;
  int last = static_cast<int>(contents.size()) - 1;
  // Picks the tier to test without changing the record: with three tiers, a stored level 5 uses
  // tier 2 and -1 uses tier 0.
  currentLevel = r.currentLevel < last ? r.currentLevel : last;
  if (currentLevel < 0) currentLevel = 0;
  // Reaching the requirement exactly is enough. With 8 counted, 3 added and 10 required, pass is
  // set and currentNumber stays 11, surplus included.
  if (r.currentNumber >= contents[currentLevel].numberRequire) r.pass = true;
}

bool DataController::CheckWarningAchievement() {
  checkAchi = false;
  for (const auto& r : saveDataAchievement) {
    if (r.pass) {
      checkAchi = true;
      return true;
    }
  }
  return false;
}
