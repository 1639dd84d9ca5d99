/*
 * Fills the castle list of each CastlePanel entry in a scene's JSON from the loaded objects, and
 * sets load there so that a later run leaves the panel alone. Each root is walked twice beside its
 * JSON: the first walk maps loaded objects to file ids, the second finds the panels and turns the
 * image children of BG into ids. The loaded objects are only read; the edits go to the JSON.
 */
#include "app/CastleGatherer.h"

#include <algorithm>
#include <map>
#include <ostream>

#include "app/LevelDocument.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/ImageWidget.h"
#include "screens/CastlePanel.h"

namespace dv {

bool CastleGatherer::Gather(nlohmann::ordered_json& document, const std::vector<std::unique_ptr<SceneObject>>& roots,
                            bool& changed) {
  using Ordered = level_document::Ordered;
  bool ok = true;
  for (size_t r = 0; r < roots.size() && r < document["objects"].size(); ++r) {
    // Pieces are listed by id: the file's id of every object loaded from it.
    std::map<const SceneObject*, int64_t> ids;
    // The map must be complete before panels are handled, since pieces may be visited after the
    // panel that needs their ids.
    level_document::ForEachLoaded(document["objects"][r], *roots[r], [&](Ordered& object, const SceneObject& loaded) {
      if (object.contains("id") && object["id"].is_number_integer()) ids[&loaded] = object["id"].get<int64_t>();
      return true;
    });
    level_document::ForEachLoaded(document["objects"][r], *roots[r], [&](Ordered& object, const SceneObject& loaded) {
      const CastlePanel* panel = loaded.GetComponent<CastlePanel>();
      if (!panel) return true;
      if (panel->load) {
        out_ << loaded.Path() << ": the castle pieces are already gathered\n";
        return true;
      }
      const SceneObject* bg = panel->BG.Get();
      if (!bg) {
        err_ << loaded.Path() << ": CastlePanel: BG is not set; there are no pieces to gather\n";
        ok = false;
        return true;
      }
      Ordered& entry = level_document::ComponentEntry(object, "CastlePanel");
      // Starts from a copy of the ids already listed, so their order is kept and only new ones are
      // appended: [7, 9] with children 9 and 12 becomes [7, 9, 12].
      Ordered list = entry.contains("castle") && entry["castle"].is_array() ? entry["castle"] : Ordered::array();
      for (const auto& child : bg->children()) {
        if (!child->GetComponent<ImageWidget>()) continue;
        auto id = ids.find(child.get());
        if (id == ids.end()) {
          err_ << child->Path() << ": has no id and cannot be listed\n";
          ok = false;
          continue;
        }
        if (std::find(list.begin(), list.end(), Ordered(id->second)) == list.end()) list.push_back(id->second);
      }
      size_t count = list.size();
      entry["castle"] = std::move(list);
      entry["load"] = true;
      out_ << loaded.Path() << ": " << count << " castle pieces\n";
      // Only ever set to true here, so the caller starts it at false.
      changed = true;
      return true;
    });
  }
  return ok;
}

}  // namespace dv
