/*
 * Runs one playing of a level from loading to leaving. OnStart fills the labels and places a
 * level, either from a file or from the list; other classes then report the outcome through
 * ShowWinPanel or ShowLosePanel, and one delayed routine pays and shows it. The buttons lead to
 * LeaveFor, which loads a scene and then empties the pools. Coins, progress and the replay choice
 * live in static Utils members, so they carry over into the scene loaded next.
 */
#include "game/levelplay/GameManager.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "ads/AdsManager.h"
#include "ads/GoogleAdMobController_Single.h"
#include "ads/MainThreadQueue.h"
#include "game/levelplay/CamFollow.h"
#include "game/puzzle/ObjectPoolerManager.h"
#include "persistence/DataParam.h"
#include "platform/engine/SceneManager.h"
#include "platform/services/LocalClock.h"
#include "screens/MenuController.h"
#include "game/puzzle/SpawnObject.h"
#include "persistence/DataController.h"
#include "persistence/Utils.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/TemplateLibrary.h"
#include "platform/engine/Saturating.h"
#include "platform/physics/PhysicsMaterial.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/ImageWidget.h"
#include "platform/ui/TextWidget.h"
#include "screens/SoundManager.h"

// The newest manager takes over the shared reference, through which enemies and others reach the
// state of the level.
void GameManager::OnCreate() { Instance = this; }

// The number shown is one past the index; the last index still has a number.
std::string GameManager::LevelLabel(int levelIndex) {
  // Widened before the addition: index 2147483647 gives LEVEL 2147483648, where adding in int
  // would overflow.
  return "LEVEL " + std::to_string(static_cast<int64_t>(levelIndex) + 1);
}

std::string GameManager::QuestLine(int levelIndex, const std::string& text) {
  char number[24];
  // Two digits are the minimum, not the limit: index 4 gives 05 and index 99 gives 100. The
  // longest 64-bit number with its sign and terminator takes 21 characters, so it fits the buffer.
  std::snprintf(number, sizeof number, "%02lld", static_cast<long long>(levelIndex) + 1);
  std::string upper = text;
  // The parameter is unsigned char because toupper is undefined for negative values, which a plain
  // char may hold for bytes above 127. Letters are changed byte by byte, so multi-byte characters
  // are not raised as a whole.
  std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
  return "<color=#FFBC01> LEVEL " + std::string(number) + "</color> " + upper;
}

int GameManager::ShownLevelIndex() {
  // A negative replay index means no replay is on, and the player's own progress is shown.
  return Utils::replayLevelIndex >= 0 ? Utils::replayLevelIndex : Utils::LEVEL_INDEX;
}

void GameManager::OnStart() {
  std::string label = LevelLabel(ShownLevelIndex());
  if (auto* t = txtLevel.Get()) t->text = label;
  if (auto* t = levelTextGameOver.Get()) t->text = label;
  // Written before a win is paid, and OnUpdateCoin does not touch this text, so it starts from the
  // balance the player came in with.
  if (auto* t = txtCoinWin.Get()) t->text = std::to_string(Utils::currentCoin);
  coinTemp = Utils::currentCoin;
  OnUpdateCoin();
  // A level given as a file goes before the list; with isTest set nothing is placed at all.
  if (!isTest && levelFromFile) {
    PlaceLevel(*levelFromFile.Get(), levelFromFile.path());
  } else if (!isTest) {
    if (!levelConfig) {
      dv::Log::Error(Path() + ": no level list");
    } else if (Utils::replayLevelIndex >= 0 && Utils::replayLevelIndex < levelConfig->count()) {
      // A level chosen from the level select, played again as it stands in the list.
      LoadLevelToPlay(Utils::replayLevelIndex);
    } else {
      // Two indices go in: the list position stored by OnNextLevel and the player's progress. They
      // can differ, since the list decides which level stands for which progress. A replay index
      // beyond the list also ends up here.
      LoadLevelToPlay(levelConfig->ChooseAtStart(Utils::RealLevelIndex(), Utils::LEVEL_INDEX,
                                                 object().engine()->random()));
    }
  }
  if (SoundManager* sound = SoundManager::Instance.Get()) sound->PlayBackgroundMusic();
  CheckDisplayWarningAchievement();
  if (auto* ads = GoogleAdMobController_Single::instance.Get()) ads->Right_ShowBannerAd();
}

void GameManager::LoadLevelToPlay(int realLevelIndex) {
  // Valid positions run from 0 to count minus 1. On failure mapLevel stays as it was, and the
  // scene goes on without a new level.
  if (!levelConfig || realLevelIndex < 0 || realLevelIndex >= levelConfig->count()) {
    dv::Log::Error(Path() + ": no level template " + std::to_string(realLevelIndex));
    return;
  }
  dv::Engine& engine = *object().engine();
  const std::string& path = levelConfig->lstAllLevel[realLevelIndex];
  dv::Template level;
  // A template that cannot be loaded costs the level but not the run: the error is logged and the
  // method returns.
  try {
    level = engine.templates().LoadTemplate(path);
  } catch (const dv::LoadError& e) {
    dv::Log::Error(Path() + ": " + e.what());
    return;
  }
  // The local handle holds the template while PlaceLevel copies from the reference.
  PlaceLevel(*level.Get(), path);
}

void GameManager::PlaceLevel(const dv::SceneObject& level, const std::string& name) {
  levelPath = name;
  dv::SceneObject* placed = object().engine()->Instantiate(level, {0, 0, 0}, 0);
  // Both a failed copy and a root without the component end as null here, so one test below covers
  // the two before mapLevel is used.
  mapLevel = placed ? placed->GetComponent<MapLevelManager>() : nullptr;
  if (!mapLevel) {
    dv::Log::Error(Path() + ": level template " + name + " has no MapLevelManager on its root");
    return;
  }
  if (!mapLevel->lstAllStick.empty()) playerMove = true;
  // The water counter starts at the number of gems in the level's water object; without one it
  // keeps its value.
  if (SpawnObject* water = mapLevel->waterObj.Get()) counthatwater = static_cast<int>(water->gGems.size());
}

void GameManager::OnUpdateCoin() {
  if (auto* t = txtCoin.Get()) t->text = std::to_string(Utils::currentCoin);
  // Refreshing the text also stores the balance, so change currentCoin first and call this
  // afterwards.
  Utils::SaveCoin();
}

void GameManager::OnInitQuestText(MapLevelManager::QUEST_TYPE questType) {
  using Q = MapLevelManager::QUEST_TYPE;
  // A quest type outside these four gives null, which leaves picture and text as they were.
  const MissionType* m = questType == Q::COLLECT        ? &mCollect
                         : questType == Q::KILL         ? &mKill
                         : questType == Q::SAVE_HOSTAGE ? &mSavePrincess
                         : questType == Q::OPEN_CHEST   ? &mOpenChest
                                                        : nullptr;
  if (m) OnChange(m->spr_, m->strQuest);
}

void GameManager::OnChange(const dv::Sprite& sprite, const std::string& text) {
  if (auto* image = imgQuestImage.Get()) image->sprite = sprite;
  if (auto* line = txtQuestText.Get()) line->text = QuestLine(ShownLevelIndex(), text);
}

void GameManager::CheckDisplayWarningAchievement() {
  DataController* data = DataController::instance.Get();
  dv::SceneObject* badge = warningAchievment.Get();
  if (data && badge) badge->SetActive(data->CheckWarningAchievement());
}

void GameManager::PlaySoundLavaOnWater() {
  SoundManager* sound = SoundManager::Instance.Get();
  if (!sound) return;
  sound->PlaySound(sound->acStoneApear);
  // The stone sound plays on every call, the lava sound only until the flag is set, so many drops
  // meeting water do not pile it up.
  if (!playingSoundLava) sound->PlaySound(sound->acLavaOnWater);
  playingSoundLava = true;
}

void GameManager::ActiveCamEff() {
  if (CamFollow* follow = _camFollow.Get()) {
    follow->objectToFollow = gTargetFollow;
    // The flag goes last, so the camera has its target by the time it is told to follow.
    follow->beginFollow = true;
  }
}

void GameManager::ShowWinPanel() { StartRoutine(IEWaitToShowWinLose(true)); }

void GameManager::ShowLosePanel() { StartRoutine(IEWaitToShowWinLose(false)); }

dv::Routine GameManager::IEWaitToShowWinLose(bool isWin) {
  // Win and loss may both be waiting here. If a win is asked for at 0 s and a loss at 0.2 s, the
  // win opens the panel at 0.5 s; the loss wakes at 0.7 s, finds it active and ends. The panel
  // therefore has to be inactive when the level starts, and without a panel no win is paid.
  co_await dv::Wait(0.5);
  dv::ImageWidget* panel = gPanelWin.Get();
  // Only the first outcome requested is ever shown.
  if (!panel || panel->object().activeSelf()) co_return;
  ActiveCamEff();
  SoundManager* sound = SoundManager::Instance.Get();
  if (isWin) {
    // The sum stops at the largest int instead of wrapping round to a negative balance.
    Utils::currentCoin = dv::SaturatingAdd(Utils::currentCoin, Utils::BASE_COIN);
    OnUpdateCoin();
    panel->object().SetActive(true);
    if (auto* o = BtnReplay.Get()) o->SetActive(false);
    if (auto* o = effectCamera.Get()) o->SetActive(false);
    if (sound) sound->PlaySound(sound->acWin);
    PayWin();
    CountInterstitial();
    // The payout and the counters are progress for good: saved now, not only when the app pauses.
    DataController::SaveProgress();
  } else {
    panel->object().SetActive(true);
    if (auto* o = effectCamera.Get()) o->SetActive(false);
    LoseDisplay();
    if (sound) sound->PlaySound(sound->acLose);
  }
  // Reached after a win and after a loss, but not by a request that came too late, which has
  // already returned above.
  if (auto* ads = GoogleAdMobController_Single::instance.Get()) ads->ShowInterstitialAd();
}

void GameManager::PayWin() {
  DataController* data = DataController::instance.Get();
  if (!data) return;
  // Entry 0 moves with every win, 1 to 3 with the kind of quest, and 4 by the enemies killed.
  // Opening a chest with two kills adds 1 to entry 0, 1 to entry 3 and 2 to entry 4; a KILL level
  // moves only 0 and 4.
  data->DoAchievment(0, 1);
  using Q = MapLevelManager::QUEST_TYPE;
  Q quest = mapLevel ? mapLevel->questType : Q::NONE;
  if (quest == Q::COLLECT) data->DoAchievment(1, 1);
  else if (quest == Q::OPEN_CHEST) data->DoAchievment(3, 1);
  else if (quest == Q::SAVE_HOSTAGE) data->DoAchievment(2, 1);
  data->DoAchievment(4, enemyKill);
}

void GameManager::CountInterstitial() {
  // Until firsttime is set, wins are not counted: the first win at or past the level threshold
  // only sets it, and counting begins with the win after that.
  if (DataParam::firsttime != 0) {
    ++countpasslevel;
    dv::LocalDateTime now = dv::LocalClock::Now();
    // Enough wins and enough time are both needed. When only the wins suffice the counter is kept,
    // not reset: with a limit of 3, a third win that comes too early leaves it at 3, and the
    // fourth is tested again.
    if (countpasslevel >= DataParam::delayshowAds && now - DataParam::oldTimeShowAds >= DataParam::timedelayShowAds) {
      countpasslevel = 0;
      DataParam::oldTimeShowAds = now;
    }
  } else if (Utils::LEVEL_INDEX >= DataParam::levelpassshowad) {
    DataParam::firsttime = 1;
  }
}

void GameManager::LoseDisplay() {
  // Both outcomes share one panel, so a loss hides what belongs to a win, shows its own buttons
  // and changes the picture.
  for (auto* ref : {&btnTabNext, &btnx3Coin, &phaohoa})
    if (dv::SceneObject* o = ref->Get()) o->SetActive(false);
  for (auto* ref : {&btnReplay2, &btnSkipLevelLose})
    if (dv::SceneObject* o = ref->Get()) o->SetActive(true);
  if (dv::ImageWidget* panel = gPanelWin.Get()) panel->sprite = loseSp;
}

void GameManager::OnNextLevel() {
  // After a replay the next level is the player's own, where progress stands.
  if (Utils::replayLevelIndex >= 0) {
    // Leaving a replay touches neither LEVEL_INDEX nor the stored list position, so replaying an
    // old level does not advance the player.
    Utils::replayLevelIndex = -1;
    LeaveFor("MainGame");
    return;
  }
  Utils::LEVEL_INDEX = dv::SaturatingAdd(Utils::LEVEL_INDEX, 1);
  Utils::SaveLevel();
  // The choice is made from the index already raised and is stored, because the reloaded scene's
  // OnStart reads it back to pick the level.
  if (levelConfig) Utils::RealLevelIndex(levelConfig->ChooseAfterPass(Utils::LEVEL_INDEX, object().engine()->random()));
  LeaveFor("MainGame");
}

void GameManager::OfferVideo(std::function<void()> reward) {
  AdsManager* ads = AdsManager::Instance();
  // With no video ready the reward is dropped and the notice shown instead; the callback is not
  // kept for later.
  if (!ads || !ads->IsRewardLoaded()) {
    if (dv::SceneObject* o = NoAds.Get()) o->SetActive(true);
    return;
  }
  if (MainThreadQueue* queue = MainThreadQueue::wkr.Get())
    queue->AddJob([reward = std::move(reward)] {
      // The job runs later from the queue, so the ads object is looked up again rather than
      // captured as a pointer.
      if (AdsManager* facade = AdsManager::Instance()) facade->ShowReward(reward);
    });
}

void GameManager::OnX2Coin() {
  // The video may end after this manager is gone. The reference then yields null and the callback
  // does nothing, where a captured this would dangle.
  dv::Ref<GameManager> self(this);
  OfferVideo([self] {
    GameManager* game = self.Get();
    if (!game) return;
    // The reward and the next level are stored together.
    dv::Prefs::Batch save;
    // The reward is a fixed 500 coins on top of the balance, not a multiple of what the level
    // paid.
    Utils::currentCoin = dv::SaturatingAdd(Utils::currentCoin, 500);
    game->OnUpdateCoin();
    game->OnNextLevel();
    // Saved after OnNextLevel so that the raised level index is in place along with the coins; the
    // batch closes when the callback ends.
    DataController::SaveProgress();
  });
}

void GameManager::OnSkipByVideo() {
  dv::Ref<GameManager> self(this);
  OfferVideo([self] {
    // Moves on without paying coins; the level passed over counts as passed, since OnNextLevel
    // raises the index.
    if (GameManager* game = self.Get()) game->OnNextLevel();
  });
}

// The pools are emptied only when the load is under way: a scene that cannot be
// loaded leaves the level playing with its pools intact.
void GameManager::LeaveFor(const char* scene) {
  if (!dv::SceneManager::Load(scene)) return;
  if (ObjectPoolerManager* pools = ObjectPoolerManager::Instance.Get()) pools->ClearAllPool();
}

// The replay index is left alone, so a level chosen from the level select is played once more and
// not swapped for the player's own.
void GameManager::OnReplay() { LeaveFor("MainGame"); }
void GameManager::GoToMenu() {
  // Cleared so that the next game started from the menu does not fall back into the old replay.
  Utils::replayLevelIndex = -1;
  LeaveFor("MainMenu");
}

void GameManager::BtnAchievement() {
  // The wish is left in a static member, which outlives this scene, and is set before the menu is
  // loaded.
  MenuController::openAchievement = true;
  GoToMenu();
}

void GameManager::BtnCastle() {
  MenuController::openCastle = true;
  GoToMenu();
}

void GameManager::NoAdsPanelClose() {
  if (dv::SceneObject* o = NoAds.Get()) o->SetActive(false);
}

void GameManager::SoundClickButton() {
  SoundManager::PlayIfAny(&SoundManager::acClick);
}

void GameManager::BuyRemoveAds() { dv::Log::Info("Buy Remove Ads"); }

DV_COMPONENT(GameManager) {
  type.Field("effectCamera", &GameManager::effectCamera);
  type.Field("BtnReplay", &GameManager::BtnReplay);
  type.Field("bouderCoinFly", &GameManager::bouderCoinFly);
  type.Field("btnx3Coin", &GameManager::btnx3Coin);
  type.Field("btnTabNext", &GameManager::btnTabNext);
  type.Field("phaohoa", &GameManager::phaohoa);
  type.Field("btnReplay2", &GameManager::btnReplay2);
  type.Field("btnSkipLevelLose", &GameManager::btnSkipLevelLose);
  type.Field("warningAchievment", &GameManager::warningAchievment);
  type.Field("loseSp", &GameManager::loseSp);
  type.Field("matStone", &GameManager::matStone);
  type.Field("playerMove", &GameManager::playerMove);
  type.Field("counthatwater", &GameManager::counthatwater);
  type.Field("mSavePrincess", &GameManager::mSavePrincess);
  type.Field("mCollect", &GameManager::mCollect);
  type.Field("mOpenChest", &GameManager::mOpenChest);
  type.Field("mKill", &GameManager::mKill);
  type.Field("imgQuestImage", &GameManager::imgQuestImage);
  type.Field("txtQuestText", &GameManager::txtQuestText);
  type.Field("txtLevel", &GameManager::txtLevel);
  type.Field("levelTextGameOver", &GameManager::levelTextGameOver);
  type.Field("txtCoin", &GameManager::txtCoin);
  type.Field("txtCoinWin", &GameManager::txtCoinWin);
  type.Field("isTest", &GameManager::isTest);
  type.Field("canUseTrail", &GameManager::canUseTrail);
  type.Field("gameState", &GameManager::gameState);
  type.Field("levelConfig", &GameManager::levelConfig);
  type.Field("mapLevel", &GameManager::mapLevel);
  type.Field("totalGems", &GameManager::totalGems);
  type.Field("gPanelWin", &GameManager::gPanelWin);
  type.Field("NoAds", &GameManager::NoAds);
  type.Field("gTargetFollow", &GameManager::gTargetFollow);
  type.Field("coinTemp", &GameManager::coinTemp);
  type.Field("enemyKill", &GameManager::enemyKill);
  type.Field("playingSoundLava", &GameManager::playingSoundLava);
  type.Field("_camFollow", &GameManager::_camFollow);
  // The methods listed take no arguments, so a button can call them by name; a renamed string no
  // longer matches whoever uses the old one.
  type.Method("PlaySoundLavaOnWater", &GameManager::PlaySoundLavaOnWater);
  type.Method("ShowWinPanel", &GameManager::ShowWinPanel);
  type.Method("ShowLosePanel", &GameManager::ShowLosePanel);
  type.Method("OnNextLevel", &GameManager::OnNextLevel);
  type.Method("OnX2Coin", &GameManager::OnX2Coin);
  type.Method("OnSkipByVideo", &GameManager::OnSkipByVideo);
  type.Method("OnReplay", &GameManager::OnReplay);
  type.Method("GoToMenu", &GameManager::GoToMenu);
  type.Method("BtnAchievement", &GameManager::BtnAchievement);
  type.Method("BtnCastle", &GameManager::BtnCastle);
  type.Method("NoAdsPanelClose", &GameManager::NoAdsPanelClose);
  type.Method("SoundClickButton", &GameManager::SoundClickButton);
  type.Method("BuyRemoveAds", &GameManager::BuyRemoveAds);
}

// The count belongs to the class and not to one manager, so it goes on from level to level
// although each load of the scene makes a new manager.
DV_STATIC_HOLDER(GameManager) { holder.Field("countpasslevel", &GameManager::countpasslevel); }
