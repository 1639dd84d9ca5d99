/*
 * Compares the achievement rows of a scene with the catalogue in its DataController, in both
 * directions: each row needs an entry and each entry a row. Check gathers both kinds of component
 * from all roots first, then reports mismatches through Fault, which also turns the result false
 * for the rest of the object's life.
 */
#include "app/AchievementRowsCheck.h"

#include <ostream>

#include "persistence/DataController.h"
#include "platform/engine/SceneObject.h"
#include "screens/BouderAchievment.h"

namespace dv {

namespace {
// The entries a won level counts into, in this order: wins, gem, hostage and chest levels, kills.
constexpr size_t kFedRows = 5;
}  // namespace

void AchievementRowsCheck::Fault(const std::string& text) {
  err_ << name_ << ": " << text << "\n";
  ok_ = false;
}

bool AchievementRowsCheck::Check(const std::vector<std::unique_ptr<SceneObject>>& roots) {
  std::vector<BouderAchievment*> rows;
  std::vector<DataController*> stores;
  for (const auto& root : roots) {
    root->GetComponentsInChildren(rows, true);
    root->GetComponentsInChildren(stores, true);
  }
  if (rows.empty()) return true;
  if (stores.empty()) {
    Fault("achievement rows without the collection store that holds their catalogue");
    return false;
  }
  // Only the first store found supplies the catalogue; any others are not compared with it.
  const auto& infos = stores.front()->dataAchievement.infos;
  if (infos.size() < kFedRows)
    Fault("the achievement catalogue lists " + std::to_string(infos.size()) + " entries; won levels feed " +
          std::to_string(kFedRows));
  for (size_t i = 0; i < infos.size(); ++i)
    if (infos[i].contents.empty()) Fault("achievement " + std::to_string(i) + " (" + infos[i].name + ") has no tier");
  std::vector<int> seen(infos.size(), 0);
  // Counts rows per entry. The fault fires as a count reaches 2, so a third row adds no line. With
  // three entries and rows 0, 1, 1, entry 1 is reported as doubled here and entry 2 as missing
  // below.
  for (const BouderAchievment* row : rows) {
    if (row->index < 0 || static_cast<size_t>(row->index) >= infos.size())
      Fault(row->object().Path() + ": row " + std::to_string(row->index) + " has no catalogue entry");
    else if (++seen[static_cast<size_t>(row->index)] == 2)
      Fault(row->object().Path() + ": a second row for achievement " + std::to_string(row->index));
  }
  for (size_t i = 0; i < seen.size(); ++i)
    if (!seen[i]) Fault("achievement " + std::to_string(i) + " (" + infos[i].name + ") has no row");
  return ok_;
}

}  // namespace dv
