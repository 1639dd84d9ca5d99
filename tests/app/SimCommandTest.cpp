/*
 * Runs the command line inside the test process through RunCommandLine and checks the exit status,
 * both output streams and the files left behind. Most tests write a level or a script as JSON into
 * the temporary folder, pass its path to `sim` or `author`, and then parse the printed report or
 * read the level again, since the `author` fill and save commands edit it in place. Drovanel()
 * gives each `sim` call an empty data folder, so stored coins and levels do not pass from one run
 * to the next, while static game fields do outlive a run.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "ads/Config.h"
#include "app/App.h"
#include "platform/prefs/TempFolder.h"

namespace dv {
namespace {

// The two streams are kept apart so that a test can demand that one of them stays empty.
struct Outcome {
  int status;
  std::string out, err;
};

Outcome Drovanel(std::vector<std::string> args) {
  // Each run gets a fresh data folder of its own, inside one made for this process.
  static test::TempFolder folders;
  static int runs = 0;
  // The option goes right behind the command word, ahead of the test's own arguments: `sim --seed
  // 3` becomes `sim --data-dir .../sim_data_0 --seed 3`. Other commands are passed on unchanged.
  // The arguments were taken by value, so a caller's list, such as a table row, is not altered.
  if (!args.empty() && args[0] == "sim")
    args.insert(args.begin() + 1, {"--data-dir", folders / ("sim_data_" + std::to_string(runs++))});
  std::ostringstream out, err;
  int status = RunCommandLine(args, out, err);
  return {status, out.str(), err.str()};
}

// Writing to a name that exists replaces the file, which lets loops reuse one name for case after
// case. The stream is a temporary that closes at the end of its statement, so the text is on disk
// before the path is returned.
std::string TempFile(const std::string& name, const std::string& text) {
  std::string path = ::testing::TempDir() + name;
  std::ofstream(path) << text;
  return path;
}

TEST(SimCommandTest, PrintsOneJsonReportWithEveryKey) {
  Outcome r = Drovanel({"sim", "--seconds", "1", "--seed", "3", "--query", "Nothing.here"});
  // This has to stop the test and not just note a failure: a run that fails may print no report,
  // and parsing empty text throws.
  ASSERT_EQ(r.status, 0) << r.err;
  auto report = nlohmann::json::parse(r.out);
  for (const char* key :
       {"scene", "level", "seed", "seconds", "outcome", "outcomeAt", "events", "sounds", "log", "queries", "prefs"})
    EXPECT_TRUE(report.contains(key)) << key;
  // Neither a scene nor a level was asked for, so this is the scene a plain run starts in.
  EXPECT_EQ(report["scene"], "MainMenu");
  EXPECT_EQ(report["seed"], 3);
  EXPECT_DOUBLE_EQ(report["seconds"].get<double>(), 1.0);
  EXPECT_EQ(report["outcome"], "none");
  EXPECT_EQ(report["events"][0]["type"], "scene_loaded");
  // A query that finds nothing still gets its key, with null as the answer, and the run counts as
  // a success.
  EXPECT_TRUE(report["queries"]["Nothing.here"].is_null());
  EXPECT_EQ(r.err, "");
}

TEST(SimCommandTest, TheScenesTheAppStartsInSetTheAppNameAndLink) {
  for (const char* scene : {"MainGame", "MainMenu"}) {
    SCOPED_TRACE(scene);
    Config::appName.clear();  // the statics outlive a run
    Config::appLink.clear();
    Outcome r = Drovanel({"sim", "--scene", scene, "--seconds", "0.1", "--query", "Config.appName", "--query",
                          "Config.appLink"});
    ASSERT_EQ(r.status, 0) << r.err;
    auto report = nlohmann::json::parse(r.out);
    EXPECT_EQ(report["queries"]["Config.appName"], "Drovanel");
    EXPECT_EQ(report["queries"]["Config.appLink"], "https://drovanel.example/store/Drovanel");
  }
}

TEST(SimCommandTest, BadArgumentsExitTwoWithOneLine) {
  std::string badScript = TempFile("bad_script.json", R"([ { "t": 1, "tap": [1] } ])");
  std::string goodScript = TempFile("good_script.json", R"([ { "t": 0.5, "key": "Escape" } ])");
  struct Case {
    std::vector<std::string> args;
    std::string reason;
  };
  const std::vector<Case> cases = {
      {{"sim", "--frobnicate"}, "unknown option --frobnicate for sim"},
      {{"sim", "--seconds"}, "--seconds expects a value"},
      {{"sim", "--seconds", "-2"}, "--seconds must be above 0"},
      {{"sim", "--seconds", "abc"}, "--seconds expects a number"},
      {{"sim", "--seed", "1.5"}, "--seed expects an integer"},
      {{"sim", "--until", "forever"}, "--until expects outcome|panel"},
      {{"sim", "--date", "2026-02-30"}, "--date expects a date"},
      {{"sim", "--time", "25:00"}, "--time expects a time"},
      {{"sim", "--screenshot", "1:shot.jpg"}, "--screenshot expects a .png file"},
      {{"sim", "--level", "1", "--level-file", "x.json"}, "cannot be used together"},
      {{"sim", "--level", "0"}, "--level must be between 1 and"},
      {{"sim", "--scene", "NoSuchScene"}, "scene \"NoSuchScene\" not found"},
      {{"sim", "--script", "/nonexistent/script.json"}, "script /nonexistent/script.json: cannot be read"},
      {{"sim", "--script", badScript}, "step 1: tap expects [x, y]"},
      {{"frobnicate"}, "unknown command \"frobnicate\""},
      {{"author"}, "author expects a command"},
  };
  for (const Case& c : cases) {
    Outcome r = Drovanel(c.args);
    EXPECT_EQ(r.status, 2) << c.reason;
    EXPECT_NE(r.err.find(c.reason), std::string::npos) << r.err;
    // Exactly one newline means one complete line: a second message or a missing line end would
    // both fail here.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_EQ(r.out, "");
  }
  // A well-formed step is accepted, so the refusal of the other script comes from its tap with one
  // number and not from reading script files as such.
  EXPECT_EQ(Drovanel({"sim", "--seconds", "0.1", "--script", goodScript}).status, 0);
}

TEST(SimCommandTest, ScriptsAreCheckedStepByStep) {
  struct Case {
    std::string text;
    std::string reason;
  };
  // Steps are counted from 1 in the messages. The row with the key "Hyper" has a good first step,
  // so it shows that the number follows the faulty step: it must say step 2.
  const std::vector<Case> cases = {
      {R"({ "t": 1 })", "expected a list of steps"},
      {R"([ { "tap": [1, 2] } ])", "step 1: needs \"t\""},
      {R"([ { "t": 1, "tap": [1, 2], "pull": "Pin_A" } ])", "step 1: needs exactly one of"},
      {R"([ { "t": 0, "pull": "A" }, { "t": 2, "key": "Hyper" } ])", "step 2: unknown key \"Hyper\""},
      {R"([ { "t": 1, "swipe": [[0, 0], [1, 1]], "dur": 0 } ])", "\"dur\" expects seconds above 0"},
      {R"([ { "t": 1, "click": "BtnNext", "dur": 1 } ])", "\"dur\" belongs to a swipe"},
      {R"([ { "t": -1, "click": "BtnNext" } ])", "\"t\" must not be negative"},
      {R"([ { "t": 1, "jump": true } ])", "unknown entry \"jump\""},
      {"[ { \"t\": 1 ", "malformed JSON"},
  };
  for (const Case& c : cases) {
    // The same file is overwritten for each case, which works because the run has finished reading
    // it before the next case writes.
    Outcome r = Drovanel({"sim", "--script", TempFile("script.json", c.text)});
    EXPECT_EQ(r.status, 2) << c.text;
    EXPECT_NE(r.err.find(c.reason), std::string::npos) << r.err;
  }
}

TEST(SimCommandTest, HelpAndVersion) {
  Outcome help = Drovanel({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("drovanel sim"), std::string::npos);
  // The README's usage is the one --help prints, without its indent.
  std::string usage = help.out.substr(help.out.find("usage:\n") + 7);
  // The cut ends after the first newline of the blank line, so the last usage line keeps its own
  // line end. The loop below relies on that.
  usage = usage.substr(0, usage.find("\n\n") + 1);
  std::string unindented;
  for (size_t at = 0; at < usage.size();) {
    // One past the newline. If the text did not end in one, find would give npos, adding 1 would
    // wrap to 0, and the loop would start over from the top.
    size_t end = usage.find('\n', at) + 1;
    // Drops the two columns of indent and keeps the newline: for "  ab\n" at 0, end is 5 and three
    // characters are taken from 2, "ab\n".
    unindented += usage.substr(at + 2, end - at - 2);
    at = end;
  }
  std::ifstream readmeFile(std::string(DROVANEL_SOURCE_ASSETS) + "/../README.md");
  // The extra parentheses around the first iterator are needed: without them the line would
  // declare a function named readme instead of a string.
  std::string readme((std::istreambuf_iterator<char>(readmeFile)), std::istreambuf_iterator<char>());
  const std::string heading = "## Command line\n\n```\n";
  size_t block = readme.find(heading);
  ASSERT_NE(block, std::string::npos);
  block += heading.size();
  // The heading includes the opening fence, so the compared text runs from there to the closing
  // fence. The match is exact, so a change to the usage text has to be made in the README as well.
  EXPECT_EQ(readme.substr(block, readme.find("```", block) - block), unindented);
  Outcome version = Drovanel({"--version"});
  EXPECT_EQ(version.status, 0);
  // Searching backwards from position 0 can match only at the very start, so this asks whether the
  // text begins with the word.
  EXPECT_EQ(version.out.rfind("drovanel ", 0), 0u);
}

TEST(SimCommandTest, AuthorVerifyReportsEveryFile) {
  std::string bad = TempFile("broken_level.json", R"({ "objects": [ { "name": "L", "components": [ { "type": "Nope" } ] } ] })");
  // The good file comes first and the broken one second: the good one is still reported on the
  // output stream, while the broken one goes to the error stream and decides the status.
  Outcome r = Drovanel({"author", "verify", "assets/scenes/MainGame.json", bad});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.out.find("ok assets/scenes/MainGame.json"), std::string::npos);
  EXPECT_NE(r.err.find("unknown component type \"Nope\""), std::string::npos);
}

TEST(SimCommandTest, FillKeysListsActiveKeyPinsOncePerMap) {
  // Seven pins, of which three count. Pin_A and Pin_B are marked as key pins and Pin_E is one
  // through its template. Pin_C is not marked, Pin_F switches its template's mark off, Pin_G is
  // inactive and Pin_D sits under an inactive parent. The list already holds 3, so the test also
  // shows that Pin_B is not entered twice.
  std::string level = TempFile("fill_keys_level.json", R"({ "objects": [ { "id": 1, "name": "Level",
    "components": [ { "type": "MapLevelManager", "lstAllStick": [3] } ],
    "children": [
      { "id": 2, "name": "Pin_A", "components": [ { "type": "StickBarrier", "key": true } ] },
      { "id": 3, "name": "Pin_B", "components": [ { "type": "StickBarrier", "key": true } ] },
      { "id": 4, "name": "Pin_C", "components": [ { "type": "StickBarrier", "key": false } ] },
      { "id": 5, "name": "Hidden", "active": false,
        "children": [ { "id": 6, "name": "Pin_D", "components": [ { "type": "StickBarrier", "key": true } ] } ] },
      { "id": 7, "template": "templates/puzzle/pin.json", "name": "Pin_E" },
      { "id": 8, "template": "templates/puzzle/pin.json", "name": "Pin_F",
        "components": [ { "type": "StickBarrier", "key": false } ] },
      { "id": 9, "template": "templates/puzzle/pin.json", "name": "Pin_G", "active": false } ] } ] })");
  Outcome first = Drovanel({"author", "fill-keys", level});
  ASSERT_EQ(first.status, 0) << first.err;
  EXPECT_NE(first.out.find("Level: 3 key pins"), std::string::npos) << first.out;
  auto doc = nlohmann::json::parse(std::ifstream(level));
  const auto& map = doc["objects"][0]["components"][0];
  // Kept, then added in hierarchy order; Pin_E is a key pin by its template.
  EXPECT_EQ(map["lstAllStick"], nlohmann::json::parse("[3, 2, 7]"));
  EXPECT_EQ(map["loadListStick"], true);
  std::stringstream before;
  before << std::ifstream(level).rdbuf();
  Outcome second = Drovanel({"author", "fill-keys", level});
  EXPECT_EQ(second.status, 0);
  EXPECT_NE(second.out.find("already filled"), std::string::npos);
  std::stringstream after;
  after << std::ifstream(level).rdbuf();
  // The raw text is compared, not the parsed JSON, so even a second run that only changed the
  // layout of the file would fail.
  EXPECT_EQ(before.str(), after.str());
  EXPECT_EQ(Drovanel({"author", "verify", level}).status, 0);
}

TEST(SimCommandTest, FillMakesTheMissingUnitsOnceWithGasGravityOnEvenPlaces) {
  // Four units are already there and listed in gGems while totalGems asks for ten, so the fill has
  // 10 - 4 = 6 to make.
  std::string level = TempFile("fill_level.json", R"({ "objects": [ { "id": 1, "name": "Level",
    "components": [ { "type": "MapLevelManager" } ],
    "children": [ { "id": 2, "name": "Gas", "position": [1, 2],
      "components": [ { "type": "SpawnObject", "_spawnType": "GAS", "totalGems": 10, "gGems": [3, 4, 5, 6],
                        "gInstantiate": { "template": "templates/units/gas.json" } } ],
      "children": [ { "id": 3, "template": "templates/units/gas.json" }, { "id": 4, "template": "templates/units/gas.json" },
                    { "id": 5, "template": "templates/units/gas.json" }, { "id": 6, "template": "templates/units/gas.json" } ] } ] } ] })");
  Outcome first = Drovanel({"author", "fill", level});
  ASSERT_EQ(first.status, 0) << first.err;
  EXPECT_NE(first.out.find("6 units made, 10 in all"), std::string::npos) << first.out;
  auto doc = nlohmann::json::parse(std::ifstream(level));
  const auto& spawner = doc["objects"][0]["children"][0];
  ASSERT_EQ(spawner["children"].size(), 10u);
  EXPECT_EQ(spawner["components"][0]["gGems"].size(), 10u);
  EXPECT_EQ(spawner["components"][0]["loadObjectChild"], true);
  // Starts at 4 because the first four units are the ones placed by hand. They hold just an id and
  // a template, and reading a component that is not there from constant JSON is not allowed.
  for (int i = 4; i < 10; ++i) {
    const auto& unit = spawner["children"][i];
    bool floats = unit["components"][0]["isGravity"];
    EXPECT_EQ(floats, i % 2 != 0) << i;  // the template floats; even places sink slowly
    double s = unit["scale"][0];
    EXPECT_TRUE(s >= 0.5 && s <= 1.0);
    // The spawner stands at x = 1, so a bound of 0.2 around zero also shows that a unit's position
    // is relative to its spawner.
    double x = unit["position"][0];
    EXPECT_LE(std::abs(x), 0.2);
  }
  std::stringstream before;
  before << std::ifstream(level).rdbuf();
  EXPECT_EQ(Drovanel({"author", "fill", level}).status, 0);  // filled once: nothing changes
  std::stringstream after;
  after << std::ifstream(level).rdbuf();
  EXPECT_EQ(before.str(), after.str());
  Outcome verified = Drovanel({"author", "verify", level});
  EXPECT_EQ(verified.status, 2);  // the four placed by hand are not what the fill makes
  // The first unit at fault is named and the others are counted: unit 0 and three more are the
  // four placed by hand.
  EXPECT_NE(verified.err.find("Gas: unit 0 (Gas) has no drift speed drawn in [1.0, 1.5]; 3 more units"),
            std::string::npos)
      << verified.err;
}

TEST(SimCommandTest, FillDecoratesWaterLavaAndGemsByTheirRolls) {
  // 200 units of each kind; the rolls show about 31 %, 21 % and 31 % of the decorations.
  auto spawner = [](int id, const char* kind, const char* unit) {
    // The kind serves as the object's name and as its _spawnType. No gGems list is given, so the
    // fill starts from nothing and has to make all 200 units.
    return std::string(R"({ "id": )") + std::to_string(id) + R"(, "name": ")" + kind + R"(", "components": [
      { "type": "SpawnObject", "_spawnType": ")" + kind + R"(", "totalGems": 200,
        "gInstantiate": { "template": "templates/units/)" + unit + R"(.json" } } ] })";
  };
  std::string level = TempFile("fill_decorations.json", R"({ "objects": [ { "id": 1, "name": "Level",
    "components": [ { "type": "MapLevelManager" } ], "children": [ )" + spawner(2, "WATER", "water") + "," +
                                                            spawner(3, "LAVA", "lava") + "," + spawner(4, "GEMS", "gem") +
                                                            " ] } ] }");
  Outcome filled = Drovanel({"author", "fill", level});
  ASSERT_EQ(filled.status, 0) << filled.err;
  auto doc = nlohmann::json::parse(std::ifstream(level));
  struct Kind {
    const char* decoration;
    int low, high;
  };
  // The rows stand in the order of the spawners in the level, because k picks both. At 31 % of 200
  // about 62 decorations are expected and at 21 % about 42; the bounds leave 17 below and 18
  // above, since the rolls are random.
  const Kind kinds[] = {{"Bubble", 45, 80}, {"Flame", 25, 60}, {"Twinkle", 45, 80}};
  std::set<std::string> pictures;
  for (int k = 0; k < 3; ++k) {
    const auto& units = doc["objects"][0]["children"][k]["children"];
    ASSERT_EQ(units.size(), 200u);
    EXPECT_EQ(doc["objects"][0]["children"][k]["components"][0]["gGems"].size(), 200u);
    int shown = 0;
    for (const auto& unit : units) {
      // A unit without edits to its children has no such entry, and the empty array stands in for
      // it.
      for (const auto& edit : unit.value("children", nlohmann::json::array())) {
        EXPECT_EQ(edit["child"], kinds[k].decoration);
        // An edit may also switch the decoration off, so the value of "active" is counted and not
        // the mere presence of an edit.
        shown += edit["active"] == true;
      }
      if (k == 2) pictures.insert(unit["components"][0]["sprite"]["art"].get<std::string>());
    }
    EXPECT_GE(shown, kinds[k].low) << kinds[k].decoration;
    EXPECT_LE(shown, kinds[k].high) << kinds[k].decoration;
  }
  EXPECT_EQ(pictures.size(), 3u);  // every picture of the gem template's list comes up
  EXPECT_EQ(Drovanel({"author", "verify", level}).status, 0);
}

TEST(SimCommandTest, TheRopeLevelCutsAWholeRopeWithOneSwipeAndShowsTheTrail) {
  // Without its rope manager, the swipe kept hitting the links it only unhinged.
  Outcome r = Drovanel({"sim", "--level-file", std::string(DROVANEL_SOURCE_ASSETS) + "/levels/Level_010.json", "--seconds", "2.5", "--script",
                        TempFile("rope_swipe.json", R"([ { "t": 1.5, "swipe": [[-0.6, 1.7], [0.6, 1.7]], "dur": 0.3 } ])"),
                        "--query", "GameManager.canUseTrail"});
  ASSERT_EQ(r.status, 0) << r.err;
  auto report = nlohmann::json::parse(r.out);
  int cuts = 0;
  for (const auto& s : report["sounds"]) cuts += s["clip"] == "acCutRope";
  // The number matters, not just that the sound was heard: a swipe that went on hitting the same
  // rope would play it again.
  EXPECT_EQ(cuts, 1);
  EXPECT_EQ(report["queries"]["GameManager.canUseTrail"], true);
}

TEST(SimCommandTest, VerifyNamesContentTheToolsDidNotMake) {
  // A filled level with a gem and a gas spawner, then one change to it per case.
  std::string base = TempFile("verify_content.json", R"({ "objects": [ { "id": 1, "name": "Level",
    "components": [ { "type": "MapLevelManager", "loadListStick": true } ], "children": [
      { "id": 2, "name": "Gems", "position": [1, 0], "components": [ { "type": "SpawnObject", "_spawnType": "GEMS",
        "totalGems": 4, "gInstantiate": { "template": "templates/units/gem.json" } } ] },
      { "id": 3, "name": "Gas", "position": [-1, 0], "components": [ { "type": "SpawnObject", "_spawnType": "GAS",
        "totalGems": 4, "gInstantiate": { "template": "templates/units/gas.json" } } ] } ] } ] })");
  ASSERT_EQ(Drovanel({"author", "fill", base}).status, 0);
  const auto filled = nlohmann::json::parse(std::ifstream(base));
  // The filled level has to pass before anything is changed. Otherwise a complaint in the cases
  // below could come from the base level and not from the change under test.
  ASSERT_EQ(Drovanel({"author", "verify", base}).status, 0);
  using Json = nlohmann::json;
  struct Case {
    const char* what;
    // gems and gas refer to elements of the level's children array. Appending to that array may
    // move its elements, so a change that adds a child to level must not use the other two
    // references afterwards.
    std::function<void(Json& gems, Json& gas, Json& level)> change;
    const char* message;
  };
  // Each change is meant to break one rule and leave the rest intact. That is why the first case
  // removes a unit both from the children and from gGems: a leftover entry would be a second
  // mismatch. The grid case moves a unit to 0.6, well past the 0.2 allowed.
  const Case cases[] = {
      {"a unit fewer", [](Json& gems, Json&, Json&) { gems["children"].erase(3); gems["components"][0]["gGems"].erase(3); },
       "Gems: 3 units where the fill makes 4"},
      {"another template", [](Json& gems, Json&, Json&) { gems["children"][1]["template"] = "templates/units/stone.json"; },
       "Gems: unit 1 (Stone) is not a copy of templates/units/gem.json"},
      {"placed on a grid", [](Json& gems, Json&, Json&) { gems["children"][2]["position"] = {0.6, 0}; },
       "Gems: unit 2 (Gem) lies beyond 0.2 of the spawner"},
      {"a picture of its own",
       [](Json& gems, Json&, Json&) { gems["children"][0]["components"][0]["sprite"]["art"] = "art/stone.svg"; },
       "Gems: unit 0 (Gem) shows no picture of its template's list"},
      {"gas without drift", [](Json&, Json& gas, Json&) { gas["children"][3]["components"][0]["speedMove"] = 0; },
       "Gas: unit 3 (Gas) has no drift speed drawn in [1.0, 1.5]"},
      {"gas floating at an even place",
       [](Json&, Json& gas, Json&) { gas["children"][0]["components"][0]["isGravity"] = true; },
       "Gas: unit 0 (Gas) floats at an even place"},
      {"unfilled", [](Json&, Json& gas, Json&) { gas["components"][0]["loadObjectChild"] = false; },
       "Gas: the spawner is not filled"},
      {"a key pin left out of the list",
       [](Json&, Json&, Json& level) {
         // The new object says nothing about being a key pin: it is one through its template, and
         // verify has to look there to find it missing from the list.
         level["children"].push_back({{"id", 90}, {"template", "templates/puzzle/pin.json"}, {"name", "Pin_K"}});
       },
       "key pin Pin_K is not in the map's key-pin list"},
      {"a rope without its manager",
       [](Json&, Json&, Json& level) {
         // One object is added, yet the message counts 7 nodes, so they are counted after the
         // template has been expanded.
         level["children"].push_back({{"template", "templates/puzzle/rope.json"}, {"position", {0, 3}}});
       },
       "7 rope nodes but no rope manager"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh copy for each case, so that the changes do not pile up.
    Json doc = filled;
    Json& level = doc["objects"][0];
    c.change(level["children"][0], level["children"][1], level);
    std::string file = TempFile("verify_content_case.json", doc.dump());
    Outcome r = Drovanel({"author", "verify", file});
    EXPECT_EQ(r.status, 2);
    // The message has to follow the file name directly, which ties it to this file and to the
    // start of the complaint.
    EXPECT_NE(r.err.find(file + ": " + c.message), std::string::npos) << r.err;
  }
}

TEST(SimCommandTest, SaveEndPutsAFreePinBackAtItsStart) {
  std::string level = TempFile("free_pin_level.json", R"({ "objects": [ { "id": 1, "name": "Level",
    "components": [ { "type": "MapLevelManager" } ],
    "children": [ { "id": 2, "template": "templates/puzzle/pin_free.json", "name": "Pin_F", "position": [1.5, -2] } ] } ] })");
  // The template is a pin whose end is not stored yet, so the command takes the pin's present
  // position, [1.5, -2], as the end.
  ASSERT_EQ(Drovanel({"author", "save-end", level, "Pin_F"}).status, 0);
  auto doc = nlohmann::json::parse(std::ifstream(level));
  auto pin = doc["objects"][0]["children"][0];
  EXPECT_EQ(pin["components"][0]["vEndPos"], nlohmann::json::parse("[1.5, -2]"));
  EXPECT_EQ(pin["components"][0]["vStartPos"], nlohmann::json::parse("[1.5, -2]"));  // no start yet: the end
  // The designer moves it to where it starts and saves that.
  std::string text = doc.dump();
  // The edit is made on the text. dump() writes no spaces, and the saved position has three
  // numbers while vEndPos and vStartPos have two, so "[1.5,-2,0]" matches the position and not the
  // stored ends. It is 10 characters long, the count that is replaced. If it were not found,
  // replace would throw.
  text.replace(text.find("[1.5,-2,0]"), 10, "[0,-2,0]");
  std::ofstream(level) << text;
  ASSERT_EQ(Drovanel({"author", "save-start", level, "Pin_F"}).status, 0);
  doc = nlohmann::json::parse(std::ifstream(level));
  pin = doc["objects"][0]["children"][0];
  EXPECT_EQ(pin["components"][0]["vStartPos"], nlohmann::json::parse("[0, -2]"));
  // Saving the start leaves the pin where the designer put it.
  EXPECT_EQ(pin["position"], nlohmann::json::parse("[0, -2, 0]"));
  EXPECT_EQ(Drovanel({"author", "verify", level}).status, 0);
  // A pin name that the level does not have is refused with status 2, like a bad argument.
  EXPECT_EQ(Drovanel({"author", "save-end", level, "Nope"}).status, 2);
}

TEST(SimCommandTest, PullingBothKeyPinsRetiresThemAndEmptiesTheList) {
  std::string script = TempFile("pull_both.json", R"([ { "t": 1.5, "pull": "Pin_A" }, { "t": 2.5, "pull": "Pin_B" } ])");
  std::string level = std::string(DROVANEL_TEST_FIXTURES) + "/levelplay/Two_Pins.json";
  Outcome r = Drovanel({"sim", "--level-file", level, "--seconds", "5", "--script", script, "--query", "MapLevelManager.lstAllStick"});
  ASSERT_EQ(r.status, 0) << r.err;
  auto report = nlohmann::json::parse(r.out);
  std::vector<std::string> seen;
  // The type is checked before the name is read, because events of other types need not have one.
  for (const auto& e : report["events"])
    if (e["type"] == "pin_started" || e["type"] == "pin_retired") seen.push_back(e["type"].get<std::string>() + " " + e["name"].get<std::string>());
  // Pin_B is pulled one second after Pin_A, while Pin_A is still on its way out. Both starts
  // therefore come before the first retirement, and the test covers two pins moving at once.
  EXPECT_EQ(seen, (std::vector<std::string>{"pin_started Pin_A", "pin_started Pin_B", "pin_retired Pin_A",
                                            "pin_retired Pin_B"}));
  EXPECT_EQ(report["queries"]["MapLevelManager.lstAllStick"], nlohmann::json::array());
}

TEST(SimCommandTest, TheRunStartsAsFromTheMenuAndReportsTheGameState) {
  std::string level = std::string(DROVANEL_TEST_FIXTURES) + "/levelplay/Two_Pins.json";
  Outcome r = Drovanel({"sim", "--level-file", level, "--seconds", "2", "--query", "GameManager.txtLevel.text",
                        "--query", "GameManager.txtQuestText.text"});
  ASSERT_EQ(r.status, 0) << r.err;
  auto report = nlohmann::json::parse(r.out);
  // The report counts levels from 0 and the screen from 1, so index 0 here goes with "LEVEL 1"
  // below.
  EXPECT_EQ(report["level"], 0);
  EXPECT_EQ(report["queries"]["GameManager.txtLevel.text"], "LEVEL 1");
  EXPECT_EQ(report["queries"]["GameManager.txtQuestText.text"], "<color=#FFBC01> LEVEL 01</color> SAVE THE GIRL");
  std::vector<std::string> states;
  for (const auto& e : report["events"])
    if (e["type"] == "state") states.push_back(e["state"]);
  EXPECT_EQ(states, (std::vector<std::string>{"BEGIN", "PLAYING"}));  // when the loading cover is gone

  // --level N stores level index N - 1 first, as if the player had reached LEVEL N.
  for (int n : {1, 2, 12}) {
    Outcome stored = Drovanel({"sim", "--level", std::to_string(n), "--seconds", "0.5", "--query",
                               "GameManager.txtLevel.text", "--query", "GameManager.mapLevel"});
    ASSERT_EQ(stored.status, 0) << stored.err;
    auto played = nlohmann::json::parse(stored.out);
    char name[32];
    // The number is padded to three digits: 2 gives "Level_002 (MapLevelManager)" and 12 gives
    // "Level_012 (MapLevelManager)". For 12 the reported and the stored level are both 11.
    std::snprintf(name, sizeof name, "Level_%03d (MapLevelManager)", n);
    EXPECT_EQ(played["level"], n - 1);
    EXPECT_EQ(played["prefs"]["Drovanel.level"], n - 1);
    EXPECT_EQ(played["queries"]["GameManager.txtLevel.text"], "LEVEL " + std::to_string(n));
    EXPECT_EQ(played["queries"]["GameManager.mapLevel"], name);
  }
}

TEST(SimCommandTest, AWinPaysOnceAndNextPlaysTheFollowingLevel) {
  std::string level = std::string(DROVANEL_TEST_FIXTURES) + "/levelplay/Level_001_Win.json";
  // The interstitial after the win closes itself after its countdown; then Next.
  std::string script = TempFile("press_next.json", R"([ { "t": 8.0, "click": "BtnNext" } ])");
  Outcome r = Drovanel({"sim", "--level-file", level, "--seconds", "9", "--script", script});
  ASSERT_EQ(r.status, 0) << r.err;
  auto report = nlohmann::json::parse(r.out);
  EXPECT_EQ(report["outcome"], "win");
  EXPECT_NEAR(report["outcomeAt"].get<double>(), 1.53, 0.05);  // reported at 1 s, shown 0.5 s later
  std::vector<std::string> seen;
  // A panel event carries its kind and a scene event its name, so the inner lookup is the fallback
  // for events without a kind.
  for (const auto& e : report["events"])
    if (e["type"] == "panel" || e["type"] == "scene_loaded")
      seen.push_back(e["type"].get<std::string>() + " " + e.value("kind", e.value("name", "")));
  // A single win panel stands between the two scene loads. The second load comes from the press on
  // Next at 8 s, one second before the run ends.
  EXPECT_EQ(seen, (std::vector<std::string>{"scene_loaded MainGame", "panel win", "scene_loaded MainGame"}));
  EXPECT_EQ(report["prefs"]["totalcoin"], 100);
  // The level played had index 0. The win moves the stored index on to 1, and the scene loaded
  // after Next plays that one.
  EXPECT_EQ(report["prefs"]["Drovanel.level"], 1);
  EXPECT_EQ(report["level"], 1);
}

TEST(SimCommandTest, OfflineTheVideoButtonGetsTheNoVideoPanel) {
  std::string level = std::string(DROVANEL_TEST_FIXTURES) + "/levelplay/Level_001_Win.json";
  // Pressed once the win's interstitial (online) has closed itself.
  std::string script = TempFile("press_video.json", R"([ { "t": 8.0, "click": "Btnx3Coin" } ])");
  for (bool offline : {true, false}) {
    SCOPED_TRACE(offline ? "offline" : "online");
    // The press comes at 8 s and the video counts down 5 s before it pays, so the reward is due at
    // about 13 s. A run much shorter than 14 s would end before it.
    std::vector<std::string> args = {"sim", "--level-file", level, "--seconds", "14", "--script", script};
    if (offline) args.push_back("--offline");
    Outcome r = Drovanel(args);
    ASSERT_EQ(r.status, 0) << r.err;
    auto report = nlohmann::json::parse(r.out);
    std::vector<std::string> panels;
    for (const auto& e : report["events"])
      if (e["type"] == "panel") panels.push_back(e["kind"]);
    // The win panel comes up either way; the second panel is the answer to the press when no video
    // can be shown.
    std::vector<std::string> expected = offline ? std::vector<std::string>{"win", "novideo"} : std::vector<std::string>{"win"};
    EXPECT_EQ(panels, expected);
    // Online the video plays out and pays its 500 on top of the win's 100.
    EXPECT_EQ(report["prefs"]["totalcoin"], offline ? 100 : 600);
  }
}

TEST(SimCommandTest, UntilOutcomeStopsAtTheLossPanel) {
  std::string level = std::string(DROVANEL_TEST_FIXTURES) + "/levelplay/Level_001_Lose.json";
  Outcome r = Drovanel({"sim", "--level-file", level, "--seconds", "20", "--until", "outcome"});
  ASSERT_EQ(r.status, 0) << r.err;
  auto report = nlohmann::json::parse(r.out);
  EXPECT_EQ(report["outcome"], "lose");
  // The 20 s are only an upper limit. The run has to end at the moment the panel is reported, so
  // both times must be equal and not merely close.
  EXPECT_EQ(report["seconds"], report["outcomeAt"]);
  // A fresh data folder may have no coin entry at all, so a missing entry and a stored 0 both
  // count as nothing paid.
  EXPECT_FALSE(report["prefs"].contains("totalcoin") && report["prefs"]["totalcoin"] != 0);
}

TEST(SimCommandTest, TheHeroWalksToTheGemOnceThePinsAreGoneAndWins) {
  std::string level = std::string(DROVANEL_TEST_FIXTURES) + "/levelplay/Hero_Gem.json";
  std::string script = TempFile("pull_for_hero.json", R"([ { "t": 1.5, "pull": "Pin_A" }, { "t": 1.6, "pull": "Pin_B" } ])");
  Outcome r = Drovanel({"sim", "--level-file", level, "--seconds", "12", "--until", "outcome", "--script", script,
                        "--query", "PlayerManager.pState"});
  ASSERT_EQ(r.status, 0) << r.err;
  auto report = nlohmann::json::parse(r.out);
  // The outcome in the report, the hero's own state and the list of game states are checked
  // separately, since they are three separate records of the same win.
  EXPECT_EQ(report["outcome"], "win");
  EXPECT_EQ(report["queries"]["PlayerManager.pState"], "WIN");
  std::vector<std::string> states;
  for (const auto& e : report["events"])
    if (e["type"] == "state") states.push_back(e["state"]);
  EXPECT_EQ(states, (std::vector<std::string>{"BEGIN", "PLAYING", "WIN"}));
}

// The time between the event of `type` with `key` = `value` and the outcome panel.
double SecondsToPanel(const nlohmann::json& report, const std::string& key, const std::string& value) {
  // -1 stands for "not seen yet", which works because event times do not go below 0.
  double at = -1, panel = -1;
  for (const auto& e : report["events"]) {
    // The first match is kept, while the panel time below is overwritten by later panels. The key
    // is looked up before it is read because many events lack it, and constant JSON does not allow
    // reading a missing key.
    if (e.contains(key) && e[key] == value && at < 0) at = e["t"];
    if (e["type"] == "panel") panel = e["t"];
  }
  // With the state at 3.0 s and the panel at 4.2 s the result is 1.2. If either was not seen the
  // result is -1, which callers use to check that a state never came.
  return at < 0 || panel < 0 ? -1 : panel - at;
}

TEST(SimCommandTest, AuthorVerifyPlaysEachLevelsProofsAndNamesWhatWentWrong) {
  std::string dir = std::string(DROVANEL_TEST_FIXTURES) + "/proofs/";
  // The process id keeps this folder apart from those of other test processes. A Broken_win.png
  // left by one of them would upset the check below that no such picture is written.
  std::string shots = ::testing::TempDir() + "proof_shots_" + std::to_string(getpid());
  Outcome r = Drovanel({"author", "verify", "--screenshots", shots, dir + "Proven.json", dir + "Broken.json"});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.out.find("ok " + dir + "Proven.json: wins at 9.1"), std::string::npos) << r.out;
  // Broken.json fails both ways: its winning script loses and its losing script wins. Both
  // complaints are expected, so the check must not stop at the first one.
  EXPECT_NE(r.err.find(dir + "Broken.json: the winning script ends in lose at 2.95 s"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find(dir + "Broken.json: the losing script ends in win"), std::string::npos) << r.err;
  for (const char* shot : {"/Proven_start.png", "/Proven_win.png", "/Broken_start.png"})
    EXPECT_TRUE(std::ifstream(shots + shot).good()) << shot;
  // A picture of the win is taken only when the winning script really wins, so this level leaves
  // its start picture alone.
  EXPECT_FALSE(std::ifstream(shots + "/Broken_win.png").good());  // no win to show
  // A level with no proofs beside it is only loaded, unless it is a shipped one.
  Outcome plain = Drovanel({"author", "verify", std::string(DROVANEL_TEST_FIXTURES) + "/levelplay/Hero_Gem.json"});
  EXPECT_EQ(plain.status, 0) << plain.err;
}

TEST(SimCommandTest, CharacterFixturesEndTheWayTheirMechanicsDecide) {
  struct Case {
    const char* fixture;
    const char* script;
    const char* outcome;
    const char* state;    // the game state the outcome begins with; empty: a plain win, which keeps PLAYING
    double stateToPanel;  // death: 0.1 s to the report; hero-touched win: the 0.7 s opening from the contact,
                          // or from 1.0 s in for a gem; then 1.0 s of celebration and the panel's 0.5 s
    bool armed;
  };
  const char* pinA = R"([ { "t": 1.5, "pull": "Pin_A" } ])";
  const char* sword = R"([ { "t": 1.5, "pull": "Pin_A" }, { "t": 7.0, "pull": "Pin_Floor" } ])";
  // The times add up from the parts named above: a death takes 0.1 + 0.5 = 0.6 s, and a win by
  // touch 0.7 + 1.0 + 0.5 = 2.2 s. A gem that begins 1.0 s in has 2.2 - 1.0 = 1.2 s left.
  // Enemy_Kill has no state to measure from, so its 0 is not used.
  for (const Case& c : {
           Case{"Hero_Gem", R"([ { "t": 1.5, "pull": "Pin_A" }, { "t": 1.6, "pull": "Pin_B" } ])", "win", "WIN", 1.2, false},
           Case{"Hero_Sword", sword, "win", "WIN", 1.2, true},
           Case{"Hero_Spikes", pinA, "lose", "LOSE", 0.6, false},
           Case{"Hero_Boulder", R"([ { "t": 1.5, "pull": "Pin_Rock" } ])", "lose", "LOSE", 0.6, false},
           Case{"Enemy_Melee", pinA, "lose", "LOSE", 0.6, false},
           Case{"Enemy_Arrow", pinA, "lose", "LOSE", 0.6, false},
           Case{"Enemy_Kill", sword, "win", "", 0, true},
           Case{"Hostage_Rescue", pinA, "win", "WIN", 2.2, false},
           Case{"Chest_Open", pinA, "win", "WIN", 2.2, false}}) {
    SCOPED_TRACE(c.fixture);
    std::string level = std::string(DROVANEL_TEST_FIXTURES) + "/levelplay/" + c.fixture + ".json";
    // The 20 s limit leaves room for the slow fixtures, and the run stops at the panel. If the
    // mechanic never decided the level, the outcome check below would fail instead of the test
    // hanging.
    Outcome r = Drovanel({"sim", "--level-file", level, "--seconds", "20", "--until", "outcome", "--script",
                          TempFile(std::string(c.fixture) + ".script.json", c.script), "--query",
                          "PlayerManager.isTakeSword"});
    ASSERT_EQ(r.status, 0) << r.err;
    auto report = nlohmann::json::parse(r.out);
    EXPECT_EQ(report["outcome"], c.outcome);
    // Looks at the first character, which is the terminating zero when the text is empty.
    if (*c.state) {
      EXPECT_NEAR(SecondsToPanel(report, "state", c.state), c.stateToPanel, 0.03);
    } else {
      // The outcome is already known to be a win, so a panel was shown, and -1 here can only mean
      // that the game never entered the state.
      EXPECT_EQ(SecondsToPanel(report, "state", "WIN"), -1);
      EXPECT_EQ(SecondsToPanel(report, "state", "LOSE"), -1);
    }
    EXPECT_EQ(report["queries"]["PlayerManager.isTakeSword"], c.armed);
    // Warnings are allowed in these runs, but a logged error fails the case and its text is shown.
    for (const auto& l : report["log"]) EXPECT_NE(l["type"], "error") << l["text"];
  }
}

}  // namespace
}  // namespace dv
