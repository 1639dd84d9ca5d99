#pragma once
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "app/CommandLine.h"
#include "platform/prefs/PreferenceStore.h"

namespace dv {

// The data folder of a command: where the preference store lives.
class DataFolder {
 public:
  struct Opened {
    std::unique_ptr<PreferenceStore> store;  // never null
    // The folder of the store and of analytics; empty when no folder can be named.
    std::string folder;
    // Set when the folder cannot be used or named; the store is then in memory only.
    std::string problem;
  };
  // Opens the store of the folder the options name (or the default folder).
  static Opened Open(const CommonOptions& options);
  // Every key of the store with its value, for the sim report.
  static nlohmann::ordered_json Report(const PreferenceStore& store);
};

}  // namespace dv
