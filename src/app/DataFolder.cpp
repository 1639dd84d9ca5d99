/*
 * Opens the preference store in the folder the options lead to, and falls back to a store in
 * memory, with the reason in problem, when there is no folder or it cannot be opened. The report
 * lists a store's entries as one JSON object.
 */
#include "app/DataFolder.h"

namespace dv {

DataFolder::Opened DataFolder::Open(const CommonOptions& options) {
  Opened opened;
  opened.folder = DataDirectory(options);
  if (opened.folder.empty()) {
    opened.problem = "no data folder: HOME is unset and XDG_DATA_HOME is unset or relative; pass --data-dir DIR";
    opened.store = PreferenceStore::OpenInMemory();
    return opened;
  }
  try {
    opened.store = PreferenceStore::Open(opened.folder);
  } catch (const PreferenceStoreError& e) {
    opened.problem = e.what();
    // folder keeps its value here, unlike in the unnamed case above.
    opened.store = PreferenceStore::OpenInMemory();
  }
  return opened;
}

nlohmann::ordered_json DataFolder::Report(const PreferenceStore& store) {
  nlohmann::ordered_json report = nlohmann::ordered_json::object();
  for (const PrefEntry& e : store.Entries()) {
    switch (e.type) {
      case PrefType::Int: report[e.key] = e.intValue; break;
      case PrefType::Float: report[e.key] = e.floatValue; break;
      case PrefType::String: report[e.key] = e.text; break;
    }
  }
  return report;
}

}  // namespace dv
