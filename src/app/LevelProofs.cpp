/*
 * Proves a level by playing it headless several times: its winning script, that script with later
 * moves, its losing script and no script at all. Check finds the scripts beside the level and
 * judges the results, while Play runs one sim and condenses its JSON report into a Played. Faults
 * go to err and fail the level, but a late run that ends otherwise than in a win gives just a
 * warning. The order matters: the late runs need a first win, and the win picture needs its time
 * and no fault so far.
 */
#include "app/LevelProofs.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <ostream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/SimRunner.h"
#include "platform/engine/FileReader.h"

namespace dv {

namespace {

namespace fs = std::filesystem;

// Swaps a closing ".json" for the suffix: "a/b.json" with ".win.json" gives "a/b.win.json". A name
// without that ending keeps its whole text and gets the suffix added.
std::string Beside(const std::string& file, const char* suffix) {
  std::string base = file.size() > 5 && file.substr(file.size() - 5) == ".json" ? file.substr(0, file.size() - 5) : file;
  return base + suffix;
}

std::string Seconds(double s) {
  std::ostringstream text;
  text << std::fixed << std::setprecision(2) << s << " s";
  return text.str();
}

// The script with its n-th step moved n × late seconds later, in a temporary folder of
// its own; empty, with the reason, when it cannot be read or written.
std::string LaterScript(const std::string& script, double late, std::string& problem) {
  std::string text;
  if (!FileReader::Read(script, text, problem)) return {};
  // Parsing is told not to throw; broken JSON comes back as a discarded value, which the array
  // test below also turns away.
  auto steps = nlohmann::ordered_json::parse(text, nullptr, false);
  if (!steps.is_array()) {
    problem = script + " is not a list of steps";
    return {};
  }
  // The delay adds up from step to step: with 0.2, steps at 1, 2 and 3 s move to 1.2, 2.4 and 3.6
  // s. Steps without a numeric time are left alone and not counted.
  int n = 0;
  for (auto& step : steps)
    if (step.is_object() && step.contains("t") && step["t"].is_number())
      step["t"] = step["t"].get<double>() + late * ++n;
  std::error_code noTemp;
  // mkdtemp writes the real name over the X's in place, so the path has to be a string of our own
  // that can be changed.
  std::string folder = (fs::temp_directory_path(noTemp) / "drovanel-later-XXXXXX").string();
  if (noTemp || !mkdtemp(folder.data())) {
    problem = "no temporary folder: " + (noTemp ? noTemp.message() : std::string(std::strerror(errno)));
    return {};
  }
  std::string file = folder + "/later.json";
  std::ofstream out(file);
  out << steps.dump();
  if (!out) {
    problem = "cannot write " + file;
    return {};
  }
  // The caller takes over the folder and removes it once the script has been played.
  return file;
}

}  // namespace

// Only the stem of the level's name is used: "a/b.json" at "start" becomes "b_start.png" in the
// screenshots folder.
std::string LevelProofs::ShotPath(const std::string& file, const char* moment) const {
  return (fs::path(screenshotsDir_) / (fs::path(file).stem().string() + "_" + moment + ".png")).string();
}

LevelProofs::Played LevelProofs::Play(const std::string& file, const std::string& script, double seconds,
                                      std::vector<Screenshot> shots) {
  Played played;
  SimOptions options;
  options.levelFile = file;
  options.script = script;
  options.seconds = seconds;
  options.until = "outcome";
  options.screenshots = std::move(shots);
  // A fresh folder of its own: a predictable name in the shared temporary folder could be
  // someone else's (or a link to it).
  std::error_code noTemp;
  std::string data = (fs::temp_directory_path(noTemp) / "drovanel-proof-XXXXXX").string();
  if (noTemp || !mkdtemp(data.data())) {
    played.faults.push_back("no temporary data folder: " + (noTemp ? noTemp.message() : std::strerror(errno)));
    return played;
  }
  options.dataDir = data;
  std::ostringstream out, err;
  int status = SimRunner(options, assetsRoot_).Run(out, err);
  // The data folder goes before the status is looked at, so a failed run leaves none behind. An
  // error in removing it does not change the result.
  std::error_code ignored;
  fs::remove_all(data, ignored);
  if (status != 0) {
    std::string reason = err.str();
    // The caller ends each fault with its own newline, so the one from the run is dropped.
    if (!reason.empty() && reason.back() == '\n') reason.pop_back();
    played.faults.push_back(reason.empty() ? "the run failed" : reason);
    return played;
  }
  auto report = nlohmann::json::parse(out.str(), nullptr, false);
  if (report.is_discarded() || !report.is_object()) {
    played.faults.push_back("the run printed no report");
    return played;
  }
  // Set only once a report has been read. Callers test it before trusting the outcome, since the
  // early returns leave a fault and no outcome.
  played.ran = true;
  played.outcome = report.value("outcome", "none");
  if (report.contains("outcomeAt") && report["outcomeAt"].is_number()) played.at = report["outcomeAt"];
  // The wait runs from the latest pull or cut seen before the first keys_gone event: pulls at 1
  // and 3 s and keys gone at 4.5 s give 1.5. Later keys_gone events do not change it.
  double lastPull = 0;
  for (const auto& e : report.value("events", nlohmann::json::array())) {
    if (e.value("type", "") == "pin_started" || e.value("type", "") == "rope_cut") lastPull = e.value("t", 0.0);
    if (e.value("type", "") == "keys_gone" && played.keyWait < 0) played.keyWait = e.value("t", 0.0) - lastPull;
  }
  // An error logged during play is a fault even when the run reached the outcome it should.
  for (const auto& line : report.value("log", nlohmann::json::array()))
    if (line.value("type", "") == "error" || line.value("type", "") == "exception")
      played.faults.push_back("logged \"" + line.value("text", "") + "\"");
  return played;
}

bool LevelProofs::Check(const std::string& file, const std::string& name, bool required, std::ostream& out,
                        std::ostream& err) {
  std::string win = Beside(file, ".win.json"), lose = Beside(file, ".lose.json");
  bool hasWin = fs::exists(win), hasLose = fs::exists(lose);
  // Both scripts are needed for a proof. With either missing nothing is played, and the level
  // passes if proofs are not required.
  if (!hasWin || !hasLose) {
    if (!required) return true;
    if (!hasWin) err << name << ": no winning script beside it (" << fs::path(win).filename().string() << ")\n";
    if (!hasLose) err << name << ": no losing script beside it (" << fs::path(lose).filename().string() << ")\n";
    return false;
  }
  if (!screenshotsDir_.empty()) fs::create_directories(screenshotsDir_);
  bool ok = true;
  // Prints what went wrong inside a run, apart from how the run ended, and fails the level for any
  // of it.
  auto faults = [&](const Played& p, const char* which) {
    for (const std::string& f : p.faults) {
      err << name << ": " << which << ": " << f << "\n";
      ok = false;
    }
  };
  const double limit = 60;
  // A script must end the level the way it is named for.
  auto ends = [&](const std::string& script, const char* which, const char* outcome) {
    Played p = Play(file, script, limit, {});
    faults(p, which);
    // A run that did not play has already had its reason printed, so its empty outcome is not
    // reported as a wrong ending.
    if (p.ran && p.outcome != outcome) {
      err << name << ": " << which << " ends in " << p.outcome
          << (p.outcome == "none" ? " after " + Seconds(limit) : " at " + Seconds(p.at)) << "\n";
      ok = false;
    }
    return p;
  };
  Played won = ends(win, "the winning script", "win");
  // The wait stays at -1 when no key pins went, so a level without them passes this test.
  if (won.keyWait > kMaxKeyWait) {
    err << name << ": the hero waits " << Seconds(won.keyWait) << " after the last key pin is pulled (at most "
        << Seconds(kMaxKeyWait) << ": place or speed the pins so they leave the view sooner)\n";
    ok = false;
  }
  // A player is never on the dot: the winning moves, each a little later than the one
  // before, must still win.
  if (won.ran && won.outcome == "win")
    for (double late : kLateMoves) {
      // The declaration order counts: problem must exist before the initialiser of later passes it
      // on to be filled.
      std::string problem, later = LaterScript(win, late, problem);
      if (later.empty()) {
        err << name << ": the winning script cannot be played later: " << problem << "\n";
        ok = false;
        break;
      }
      Played p = Play(file, later, limit, {});
      std::error_code ignored;
      // The script sits in a folder of its own, so its parent is what has to be removed.
      fs::remove_all(fs::path(later).parent_path(), ignored);
      faults(p, "the winning script played later");
      if (p.ran && p.outcome != "win") {
        err << "warning: " << name << ": its winning moves do not win when each comes " << std::setprecision(2)
            << late << " s later than the one before (it ends in " << p.outcome
            << "): a player cannot time them that closely\n";
        // The delays rise, so the first one that does not win gives the warning and the larger
        // ones are not played.
        break;
      }
    }
  Played lost = ends(lose, "the losing script", "lose");
  std::vector<Screenshot> start;
  if (!screenshotsDir_.empty()) start.push_back({1.3, ShotPath(file, "start")});
  // An empty script makes no moves. Losing or ending undecided is accepted here; only a win shows
  // that the level needs no player.
  Played alone = Play(file, "", kIdleSeconds, start);
  faults(alone, "left alone");
  if (alone.ran && alone.outcome == "win") {
    err << name << ": left alone it is won at " << Seconds(alone.at) << "\n";
    ok = false;
  }
  // The celebration a moment before the panel covers it.
  if (ok && !screenshotsDir_.empty()) Play(file, win, limit, {{std::max(1.3, won.at - 0.6), ShotPath(file, "win")}});
  // The clause about the hero is added only when key pins went, which a wait of 0 or more tells.
  if (ok)
    out << "ok " << name << ": wins at " << Seconds(won.at) << ", loses at " << Seconds(lost.at) << ", "
        << (alone.outcome == "lose" ? "lost when left alone" : "unwon when left alone")
        << (won.keyWait >= 0 ? ", the hero free " + Seconds(won.keyWait) + " after the last key pin" : "") << "\n";
  return ok;
}

}  // namespace dv
