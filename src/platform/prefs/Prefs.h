#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace dv {

class PreferenceStore;

// The game's door to the preference store: typed get with default, set, delete a
// key, delete all, on the store the app opened. Without one (tools, unit tests)
// a store in memory stands in, so callers never need to check.
class Prefs {
 public:
  static int GetInt(std::string_view key, int defaultValue = 0);
  static float GetFloat(std::string_view key, float defaultValue = 0);
  static std::string GetString(std::string_view key, std::string_view defaultValue = {});
  static bool HasKey(std::string_view key);
  static bool SetInt(std::string_view key, int value);
  static bool SetFloat(std::string_view key, float value);
  static bool SetString(std::string_view key, std::string_view value);
  static bool DeleteKey(std::string_view key);
  // Erases every key, then tells the cleared listeners, so that values held in
  // memory are read again (as defaults) instead of being written back later.
  static void DeleteAll();
  static int AddClearedListener(std::function<void()> listener);
  static void RemoveClearedListener(int handle);
  static PreferenceStore& Store();

  // Writes made while it lives reach the store in one transaction: all or none.
  class Batch {
   public:
    Batch();
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;
    // Ends the batch now; false when its writes were not saved.
    bool Commit();

   private:
    PreferenceStore& store_;
    bool open_ = true;
  };
};

}  // namespace dv
