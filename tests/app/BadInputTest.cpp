/*
 * Feeds broken levels, scripts and queries to the command line and checks that it answers with an
 * exit status and a short message. The fixture gives each test a temporary folder for its files
 * and saved data, and runs commands in this process with both output streams captured. Bad files
 * must exit with 2 and one line that names the file; odd bytes in a query must still give a
 * readable JSON report.
 */
#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/App.h"

namespace dv {
namespace {

namespace fs = std::filesystem;

struct Outcome {
  int status;
  std::string out, err;
};

class BadInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the six X characters in place, so it needs the string's own writable
    // buffer.
    std::string pattern = ::testing::TempDir() + "bad_input_XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    // Commands share this process's environment, so an asset folder set by one test would
    // otherwise still be in force for the next, after its removal.
    unsetenv("DROVANEL_ASSETS");
    fs::remove_all(dir_);
  }

  std::string File(const std::string& name, const std::string& text) {
    std::string path = dir_ + "/" + name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }

  Outcome Drovanel(std::vector<std::string> args) {
    // Goes right after "sim", which must stay the first argument, and keeps saved data inside the
    // test's folder.
    if (!args.empty() && args[0] == "sim") args.insert(args.begin() + 1, {"--data-dir", dir_ + "/data"});
    std::ostringstream out, err;
    int status = RunCommandLine(args, out, err);
    return {status, out.str(), err.str()};
  }

  std::string dir_;
};

std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// A level file of one root object "L" with these keys after its name.
std::string Level(const std::string& keys) { return R"({ "objects": [ { "name": "L")" + keys + " } ] }"; }

TEST_F(BadInputTest, EachBadFileExitsTwoWithOneShortLineNamingIt) {
  struct Case {
    const char* what;
    std::vector<std::string> command;  // the file goes last
    std::string text;                  // the file's text; empty: the file is /dev/zero
    std::string reason;
  };
  // Each opening has its closing, so depth is the only thing wrong with the text.
  const std::string deepObjects = R"({ "objects": [ )" + Repeat(R"({ "name": "N", "children": [ )", 50000) +
                                  Repeat("] }", 50000) + " ] }";
  // The numbers fail at different stages: 1e999 does not fit a double, so parsing fails; 1e39 fits
  // a double but not a float, whose largest value is about 3.4e38; 1e20 fits a float but lies
  // beyond the world's 10000 units.
  const std::vector<Case> cases = {
      {"objects nested 50,000 deep", {"sim", "--level-file"}, deepObjects, "nested deeper than 64 levels"},
      {"lists nested 50,000 deep", {"sim", "--script"}, Repeat("[", 50000) + Repeat("]", 50000), "nested deeper"},
      {"1e999 in a level", {"author", "verify"}, Level(R"(, "position": [1e999, 0])"), "malformed JSON: number"},
      {"1e999 in a script", {"sim", "--script"}, R"([ { "t": 1e999, "tap": [0, 0] } ])", "malformed JSON"},
      {"a float field beyond a float", {"author", "verify"},
       Level(R"(, "components": [ { "type": "RigidBody", "gravityScale": 1e39 } ])"),
       "L: RigidBody.gravityScale: 1e+39 is beyond the range of a float"},
      {"a collider too large for the physics", {"author", "verify"},
       Level(R"(, "components": [ { "type": "BoxCollider", "size": [1e20, 1] } ])"),
       "L: BoxCollider: size: beyond 10000 world units"},
      {"a position far outside the world", {"sim", "--level-file"}, Level(R"(, "position": [0, 1e20])"),
       "L: position: 1e+20 is beyond 10000 world units"},
      {"a NUL inside a template path", {"sim", "--level-file"},
       Level(R"(, "children": [ { "template": "templates/level/wall.json\u0000.json" } ])"), "holds a NUL byte"},
      {"/dev/zero as the level", {"sim", "--level-file"}, "", "not a regular file"},
      {"/dev/zero as the script", {"sim", "--script"}, "", "not a regular file"},
      {"/dev/zero to verify", {"author", "verify"}, "", "not a regular file"},
      {"a key of a million bytes", {"author", "verify"}, Level(", \"" + std::string(1 << 20, 'k') + "\": 1"),
       "L: unknown key \"kkkk"},
      {"a newline inside a name", {"author", "verify"}, R"({ "objects": [ { "name": "A\nB", "tag": 5 } ] })",
       "A\\nB: tag: expected a string"},
      {"a key name with a number too large", {"sim", "--script"}, R"([ { "t": 1, "key": "F99999999999" } ])",
       "step 1: unknown key \"F99999999999\""},
      // The rewriting commands load the level as the game does before they touch it.
      {"a component type that is not a name, to fill-keys", {"author", "fill-keys"},
       Level(R"(, "components": [ { "type": 5 } ])"), "each entry needs a \"type\" name"},
      {"a name that is not text, to fill", {"author", "fill"}, R"({ "objects": [ { "name": 7 } ] })",
       "name: expected a string"},
  };
  int n = 0;
  for (const Case& c : cases) {
    // /dev/zero never ends, so it has to be turned down for its file type and not read to the end
    // first.
    std::string file = c.text.empty() ? "/dev/zero" : File("bad_" + std::to_string(n++) + ".json", c.text);
    std::vector<std::string> args = c.command;
    args.push_back(file);
    // Follows the file, which is the value of the option before it. The short run keeps a wrongly
    // accepted file from holding up the test.
    if (args[0] == "sim") args.insert(args.end(), {"--seconds", "0.1"});
    Outcome r = Drovanel(args);
    EXPECT_EQ(r.status, 2) << c.what << "\n" << r.err.substr(0, 500);
    EXPECT_NE(r.err.find(file), std::string::npos) << c.what << ": " << r.err.substr(0, 500);
    EXPECT_NE(r.err.find(c.reason), std::string::npos) << c.what << ": " << r.err.substr(0, 500);
    // One newline in all, even for the name "A\nB", which the message must show escaped.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << c.what << ": " << r.err.substr(0, 500);
    // The key of a million bytes has to be shortened to fit this.
    EXPECT_LE(r.err.size(), 400u) << c.what << ": " << r.err.substr(0, 500);
  }
}

TEST_F(BadInputTest, TheReportIsWrittenWhateverBytesItQuotes) {
  Outcome r = Drovanel({"sim", "--seconds", "0.1", "--query", "Nothing.\xff\xfe"});
  ASSERT_EQ(r.status, 0) << r.err;
  auto report = nlohmann::json::parse(r.out);
  ASSERT_EQ(report["queries"].size(), 1u);
  // Neither 0xFF nor 0xFE can occur in UTF-8. Each becomes one U+FFFD, which is the bytes EF BF
  // BD, so the report stays valid JSON.
  EXPECT_EQ(report["queries"].begin().key(), "Nothing.\xEF\xBF\xBD\xEF\xBF\xBD");
}

TEST_F(BadInputTest, ALevelOfTheListThatCannotLoadExitsTwo) {
  // The shipped assets, but a level list whose first level is broken.
  fs::path assets = dir_ + "/assets";
  fs::create_directories(assets / "config");
  // Everything but config is linked rather than copied; config must be a real folder so that it
  // can hold its own level list. On POSIX a directory symlink is an ordinary one, so plain files
  // work too.
  for (const auto& entry : fs::directory_iterator(DROVANEL_SOURCE_ASSETS))
    if (entry.path().filename() != "config") fs::create_directory_symlink(entry.path(), assets / entry.path().filename());
  fs::copy_file(fs::path(DROVANEL_SOURCE_ASSETS) / "config/physics.json", assets / "config/physics.json");
  std::ofstream(assets / "config/LevelConfig.json") << R"({ "lstAllLevel": ["config/Broken.json"] })";
  std::ofstream(assets / "config/Broken.json") << Level(R"(, "position": [0, 1e999])");
  setenv("DROVANEL_ASSETS", assets.c_str(), 1);

  // Level 1 is the first entry of the list, here the broken file.
  Outcome r = Drovanel({"sim", "--level", "1", "--seconds", "0.1"});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("config/Broken.json: malformed JSON"), std::string::npos) << r.err;
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  EXPECT_EQ(r.out, "");
}

}  // namespace
}  // namespace dv
