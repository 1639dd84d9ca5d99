/*
 * Shows one achievement tier in a row of text, a progress bar and a claim cover, and pays its
 * reward when claimed. Find looks up the saved progress and the definition by index, and
 * DisplayedTier turns the stored level into a tier that exists. DisplayContent draws from that
 * pair; BtnClaim changes the saved half and the shared coin balance, saves, then calls
 * DisplayContent again so the row moves on to its next tier.
 */
#include "screens/BouderAchievment.h"

#include <string>

#include "persistence/DataController.h"
#include "persistence/Utils.h"
#include "platform/engine/Log.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/Saturating.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/ImageWidget.h"
#include "platform/ui/TextWidget.h"
#include "screens/AchievmentPanel.h"
#include "screens/MenuController.h"

namespace {

void SetText(const dv::Ref<dv::TextWidget>& widget, const std::string& text) {
  if (dv::TextWidget* w = widget.Get()) w->text = text;
}

// The search resumes after the inserted text, so a replacement that itself contains `from` is not
// replaced again. `from` must not be empty, or the loop would keep finding matches.
std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// The row's progress and definition, or null when the catalogue or the store has no row `index`
// (or it has no tiers): such a row shows nothing new and pays nothing.
struct Row {
  // Find sets both pointers or neither, so callers test only `save`. They point into the
  // DataController's own data, so a Row is looked up afresh for each use and not kept.
  SaveDataAchievement* save = nullptr;
  const DataAchievement::Info* info = nullptr;
};

Row Find(int index) {
  DataController* data = DataController::instance.Get();
  if (!data || index < 0) return {};
  auto at = static_cast<size_t>(index);
  // The index must exist in both lists, since saved progress and definitions are matched by
  // position.
  if (at >= data->saveDataAchievement.size() || at >= data->dataAchievement.infos.size()) return {};
  const DataAchievement::Info& info = data->dataAchievement.infos[at];
  if (info.contents.empty()) return {};
  return {&data->saveDataAchievement[at], &info};
}

// Past the last tier the row keeps its last tier; a stored negative tier reads as the first.
int DisplayedTier(const Row& row) {
  // With three tiers `last` is 2, so a stored level of 5 shows tier 2 and a stored -1 shows tier
  // 0.
  int last = static_cast<int>(row.info->contents.size()) - 1;
  int level = row.save->currentLevel;
  return level < 0 ? 0 : level > last ? last : level;
}

}  // namespace

void BouderAchievment::OnEnable() { DisplayContent(); }

void BouderAchievment::DisplayContent() {
  Row row = Find(index);
  if (!row.save) {
    dv::Log::Warning("BouderAchievment: no achievement " + std::to_string(index) + " to show");
    // The cover goes up so a row without data does not look claimable; its texts stay as they
    // were.
    if (dv::SceneObject* cover = lockClaim.Get()) cover->SetActive(true);
    return;
  }
  currentLevel = DisplayedTier(row);
  const DataAchievement::Content& tier = row.info->contents[static_cast<size_t>(currentLevel)];
  const SaveDataAchievement& s = *row.save;
  // Tiers count from 0 in the data and from 1 on screen: level 0 is shown as 1.
  SetText(nameQuestText, row.info->name + " " + std::to_string(currentLevel + 1));
  SetText(desQuestText, ReplaceAll(row.info->des, "xx", std::to_string(tier.numberRequire)));
  SetText(rewardText, std::to_string(tier.numberReward));
  SetText(processText, std::to_string(s.currentNumber) + "/" + std::to_string(tier.numberRequire));
  // Both numbers are cast first, since integer division would give 0 for 3 out of 12 instead of
  // 0.25.
  if (dv::ImageWidget* fill = fillImg.Get()) {
    // A tier that asks for nothing is met already: a full bar rather than a division by zero.
    fill->fillAmount =
        tier.numberRequire > 0 ? static_cast<float>(s.currentNumber) / static_cast<float>(tier.numberRequire) : 1.0f;
  }
  if (dv::SceneObject* cover = lockClaim.Get()) cover->SetActive(!s.pass);
}

void BouderAchievment::BtnClaim() {
  Row row = Find(index);
  // Clearing `pass` below makes a second press stop here, so one passed tier pays once.
  if (!row.save || !row.save->pass) return;
  // The tier is taken before the level goes up, so the reward paid is the one the row was showing.
  const DataAchievement::Content& tier = row.info->contents[static_cast<size_t>(DisplayedTier(row))];
  Utils::currentCoin = dv::SaturatingAdd(Utils::currentCoin, tier.numberReward);
  Utils::SaveCoin();
  SaveDataAchievement& s = *row.save;
  // The stored level may run past the last tier; DisplayedTier brings it back into range on
  // reading.
  s.currentLevel = dv::SaturatingAdd(s.currentLevel, 1);
  s.currentNumber = 0;
  s.pass = false;
  DataController::SaveProgress();
  MenuController* menu = MenuController::instance.Get();
  if (AchievmentPanel* panel = menu ? menu->achievementPanel.Get() : nullptr) panel->ShowCoins();
  DisplayContent();
  if (menu) menu->SoundClickButton();
}

// currentLevel is not registered: DisplayContent works it out again from the save.
DV_COMPONENT(BouderAchievment) {
  type.Field("index", &BouderAchievment::index);
  type.Field("nameQuestText", &BouderAchievment::nameQuestText);
  type.Field("desQuestText", &BouderAchievment::desQuestText);
  type.Field("rewardText", &BouderAchievment::rewardText);
  type.Field("processText", &BouderAchievment::processText);
  type.Field("fillImg", &BouderAchievment::fillImg);
  type.Field("lockClaim", &BouderAchievment::lockClaim);
  type.Method("DisplayContent", &BouderAchievment::DisplayContent);
  type.Method("BtnClaim", &BouderAchievment::BtnClaim);
}
