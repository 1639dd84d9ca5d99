#include "platform/prefs/Prefs.h"

#include "platform/prefs/PreferenceStore.h"

namespace dv {

PreferenceStore& Prefs::Store() {
  if (PreferenceStore* store = PreferenceStore::Current()) return *store;
  static std::unique_ptr<PreferenceStore> standIn = PreferenceStore::OpenInMemory();
  return *standIn;
}

int Prefs::GetInt(std::string_view key, int defaultValue) { return Store().GetInt(key, defaultValue); }
float Prefs::GetFloat(std::string_view key, float defaultValue) { return Store().GetFloat(key, defaultValue); }
std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) {
  return Store().GetString(key, defaultValue);
}
bool Prefs::HasKey(std::string_view key) { return Store().HasKey(key); }
void Prefs::SetInt(std::string_view key, int value) { Store().SetInt(key, value); }
void Prefs::SetFloat(std::string_view key, float value) { Store().SetFloat(key, value); }
void Prefs::SetString(std::string_view key, std::string_view value) { Store().SetString(key, value); }
void Prefs::DeleteKey(std::string_view key) { Store().DeleteKey(key); }
void Prefs::DeleteAll() { Store().DeleteAll(); }

}  // namespace dv
