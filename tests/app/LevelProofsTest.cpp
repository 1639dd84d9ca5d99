#include "app/LevelProofs.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>

#include "platform/prefs/TempFolder.h"

namespace dv::test {
namespace {

// Points the system's temporary folder somewhere else while it lives.
struct TemporaryFolderIs {
  std::optional<std::string> saved;
  explicit TemporaryFolderIs(const std::string& path) {
    if (const char* s = std::getenv("TMPDIR")) saved = s;
    setenv("TMPDIR", path.c_str(), 1);
  }
  ~TemporaryFolderIs() {
    if (saved) setenv("TMPDIR", saved->c_str(), 1);
    else unsetenv("TMPDIR");
  }
};

TEST(LevelProofs, EachRunHasADataFolderOfItsOwnThatGoesAwayAfter) {
  const std::string level = std::string(DROVANEL_TEST_FIXTURES) + "/proofs/Proven.json";
  LevelProofs proofs(DROVANEL_SOURCE_ASSETS, "");
  {
    TempFolder temporary;
    TemporaryFolderIs here(temporary.path);
    std::ostringstream out, err;
    EXPECT_TRUE(proofs.Check(level, "Proven", true, out, err)) << err.str();
    EXPECT_TRUE(std::filesystem::is_empty(temporary.path));
  }
  // Without a temporary folder the proofs fail with the reason, and nothing throws.
  TemporaryFolderIs missing("/nonexistent/drovanel-tmp");
  std::ostringstream out, err;
  EXPECT_FALSE(proofs.Check(level, "Proven", true, out, err));
  EXPECT_NE(err.str().find("Proven: the winning script: no temporary data folder: "), std::string::npos) << err.str();
}

// A gate that flies the whole height of the view keeps the hero waiting: the level fails,
// saying how long he waits; the same level with the gate twice as fast passes.
TEST(LevelProofs, AHeroKeptWaitingByASlowKeyPinFailsTheLevel) {
  const std::string level = std::string(DROVANEL_TEST_FIXTURES) + "/pacing/slow_gate.json";
  LevelProofs proofs(DROVANEL_SOURCE_ASSETS, "");
  std::ostringstream out, err;
  EXPECT_FALSE(proofs.Check(level, "slow_gate", true, out, err));
  EXPECT_NE(err.str().find("slow_gate: the hero waits 3.4"), std::string::npos) << err.str();
  std::ostringstream out2, err2;
  EXPECT_TRUE(proofs.Check(std::string(DROVANEL_SOURCE_ASSETS) + "/levels/Level_002.json", "Level_002", true, out2,
                           err2))
      << err2.str();
  EXPECT_NE(out2.str().find("the hero free 1."), std::string::npos) << out2.str();
}

}  // namespace
}  // namespace dv::test
