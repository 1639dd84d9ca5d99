/*
 * Forwards static preference calls to whichever store is current at the time of the call. Clearing
 * everything also runs the registered listeners, after the store is erased. A batch instead holds
 * on to one store from construction to its end.
 */
#include "platform/prefs/Prefs.h"

#include <utility>
#include <vector>

#include "platform/prefs/PreferenceStore.h"

namespace dv {

namespace {
// Built on first use, so a static object in another file can register before main.
std::vector<std::pair<int, std::function<void()>>>& ClearedListeners() {
  static std::vector<std::pair<int, std::function<void()>>> listeners;
  return listeners;
}
int nextClearedHandle = 1;
}  // namespace

PreferenceStore& Prefs::Store() {
  if (PreferenceStore* store = PreferenceStore::Current()) return *store;
  // Made once and kept for the process; what is written here is not carried into a store opened
  // later.
  static std::unique_ptr<PreferenceStore> standIn = PreferenceStore::OpenInMemory();
  return *standIn;
}

int Prefs::GetInt(std::string_view key, int defaultValue) { return Store().GetInt(key, defaultValue); }
float Prefs::GetFloat(std::string_view key, float defaultValue) { return Store().GetFloat(key, defaultValue); }
std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) {
  return Store().GetString(key, defaultValue);
}
bool Prefs::HasKey(std::string_view key) { return Store().HasKey(key); }
bool Prefs::SetInt(std::string_view key, int value) { return Store().SetInt(key, value); }
bool Prefs::SetFloat(std::string_view key, float value) { return Store().SetFloat(key, value); }
bool Prefs::SetString(std::string_view key, std::string_view value) { return Store().SetString(key, value); }
bool Prefs::DeleteKey(std::string_view key) { return Store().DeleteKey(key); }
void Prefs::DeleteAll() {
  Store().DeleteAll();
  auto listeners = ClearedListeners();  // a listener may remove itself
  for (auto& [handle, listener] : listeners) listener();
}

int Prefs::AddClearedListener(std::function<void()> listener) {
  ClearedListeners().emplace_back(nextClearedHandle, std::move(listener));
  // Handles count up from 1 and are not reused, so removing an old one is harmless.
  return nextClearedHandle++;
}

void Prefs::RemoveClearedListener(int handle) {
  std::erase_if(ClearedListeners(), [handle](const auto& l) { return l.first == handle; });
}

Prefs::Batch::Batch() : store_(Store()) { store_.BeginBatch(); }

Prefs::Batch::~Batch() {
  // Leaving the scope commits too, but the result is lost; call Commit to learn of a failure.
  if (open_) store_.EndBatch();
}

bool Prefs::Batch::Commit() {
  if (!open_) return false;
  open_ = false;
  return store_.EndBatch();
}

}  // namespace dv
