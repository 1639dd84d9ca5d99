#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <random>
#include <string>

#include "platform/prefs/PreferenceStore.h"
#include "platform/prefs/TempFolder.h"

namespace dv {
namespace {

constexpr int kKeys = 40;

std::string Key(int k) { return "key" + std::to_string(k); }
// A value whose text says which round wrote it, long enough to span pages.
std::string Text(int round) { return "round" + std::to_string(round) + ":" + std::string(300, 'x'); }

// Rewrites every key, round after round, until it is killed.
[[noreturn]] void WriteForever(const std::string& folder) {
  try {
    auto store = PreferenceStore::Open(folder);
    // Go on from the round every key has reached, so keys stay at most one round apart.
    int reached = store->GetInt(Key(0), -1);
    for (int k = 1; k < kKeys; ++k) reached = std::min(reached, store->GetInt(Key(k), -1));
    for (int round = reached + 1;; ++round) {
      for (int k = 0; k < kKeys; ++k) {
        store->SetInt(Key(k), round);
        store->SetString(Key(k) + ".text", Text(round));
      }
    }
  } catch (...) {
  }
  _exit(3);
}

TEST(PreferenceStoreCrashTest, EveryKeyHoldsItsOldOrItsNewValueAfterAKill) {
  test::TempFolder folder;
  std::mt19937 random(12345);
  for (int attempt = 0; attempt < 25; ++attempt) {
    SCOPED_TRACE("attempt " + std::to_string(attempt));
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) WriteForever(folder.path);
    usleep(2000 + random() % 40000);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself";

    auto store = PreferenceStore::Open(folder.path);
    ASSERT_TRUE(store->persistent());
    EXPECT_TRUE(store->notice().empty()) << store->notice();
    // Keys are written in order each round: the first key leads by at most one round.
    int lead = store->GetInt(Key(0), -1);
    int previous = lead;
    for (int k = 0; k < kKeys; ++k) {
      int value = store->GetInt(Key(k), -1);
      EXPECT_TRUE((value == lead || value == lead - 1) && value <= previous)
          << Key(k) << " = " << value << ", first key " << lead;
      previous = value;
      std::string text = store->GetString(Key(k) + ".text", "");
      if (value >= 0) {
        EXPECT_TRUE(text == Text(value) || text == Text(value - 1) || (value == 0 && text.empty()))
            << Key(k) << ".text does not belong to round " << value;
      }
    }
  }
}

}  // namespace
}  // namespace dv
