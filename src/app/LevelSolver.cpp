/*
 * Searches a level for winning plays by trying them all. FindMoves lists its pins and ropes, Solve
 * builds every order of every non-empty choice of them, and Play runs these at the set paces in
 * forked processes that hand back their outcomes through small files. Solve then keeps the
 * earliest win on each order, which wins, singleMoveWins and Shortest read. Orders hold indexes
 * into the move list, so Script, Describe and MovesOf depend on the moves FindMoves last
 * collected.
 */
#include "app/LevelSolver.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/SimRunner.h"
#include "game/puzzle/RopeNode.h"
#include "game/puzzle/StickBarrier.h"
#include "platform/engine/Engine.h"
#include "platform/engine/FileReader.h"
#include "platform/engine/LoadError.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/TemplateLibrary.h"

namespace fs = std::filesystem;

namespace dv {

namespace {
// Beyond this many moves the orders are too many to play.
constexpr size_t kMaxMoves = 6;
// Half the length of the swipe that cuts a rope: with the middle node at x 2 it runs from 1.4 to
// 2.6, level with the node.
constexpr float kCutHalfWidth = 0.6f;

// An object is active only if no ancestor is switched off, so the whole chain up to the root is
// tested.
bool ActiveInPrototype(const SceneObject& o) {
  for (const SceneObject* p = &o; p; p = p->parent())
    if (!p->activeSelf()) return false;
  return true;
}

void Walk(const SceneObject& o, const std::function<void(const SceneObject&)>& visit) {
  visit(o);
  for (const auto& child : o.children()) Walk(*child, visit);
}

// Rounds to thousandths, so 1.23456 is written as 1.235 and the scripts stay short.
double Rounded(double t) { return std::round(t * 1000.0) / 1000.0; }
}  // namespace

bool LevelSolver::FindMoves(const std::string& levelFile, std::string& problem) {
  // Indexes held in earlier orders lose their meaning here, which is why Solve empties the orders
  // first.
  moves_.clear();
  std::string text;
  if (!FileReader::Read(levelFile, text, problem)) {
    problem = levelFile + " cannot be read (" + problem + ")";
    return false;
  }
  // This engine only loads the templates. Names and positions are copied into the moves, so
  // nothing points into it after the return.
  Engine engine({assetsRoot_, 1});
  try {
    const auto& roots = engine.templates().LoadText(levelFile, text);
    std::set<std::string> names;
    for (const auto& root : roots)
      Walk(*root, [&](const SceneObject& o) {
        if (!ActiveInPrototype(o)) return;
        if (o.GetComponent<StickBarrier>()) {
          Vector3 at = o.transform().position();
          moves_.push_back({o.name(), false, {}, {}, {at.x, at.y}});
        } else if (!o.children().empty() && o.children().back()->GetComponent<RopeNode>()) {
          // A rope: its nodes hang under one object; the cut crosses the middle node.
          std::vector<const SceneObject*> nodes;
          for (const auto& c : o.children())
            if (c->GetComponent<RopeNode>()) nodes.push_back(c.get());
          // The middle is taken by count, not by distance: five nodes give index 2, and so do
          // four.
          Vector3 at = nodes[nodes.size() / 2]->transform().position();
          // A rope goes by the name of the parent of the object that holds its nodes, or by that
          // object's own name when it is a root.
          const SceneObject& named = o.parent() ? *o.parent() : o;
          moves_.push_back(
              {named.name(), true, {at.x - kCutHalfWidth, at.y}, {at.x + kCutHalfWidth, at.y}, {at.x, at.y}});
        } else {
          return;
        }
        // Scripts pull a pin by its name, so a name used twice would leave a step ambiguous. Pins
        // and ropes share one set of names.
        if (!names.insert(moves_.back().name).second) problem = "two moves are named " + moves_.back().name;
      });
  } catch (const LoadError& e) {
    problem = e.what();
    return false;
  }
  // The walk reports a repeated name through problem, which doubles as the verdict and is
  // therefore expected to arrive empty.
  if (!problem.empty()) return false;
  if (moves_.empty()) problem = "the level has no pin and no rope to play";
  if (moves_.size() > kMaxMoves)
    problem = "the level has " + std::to_string(moves_.size()) + " pins and ropes; at most " +
              std::to_string(kMaxMoves) + " can be searched";
  return problem.empty();
}

std::string LevelSolver::Script(const Order& order, double pace) const {
  nlohmann::ordered_json steps = nlohmann::ordered_json::array();
  for (size_t i = 0; i < order.moves.size(); ++i) {
    const Move& m = moves_[order.moves[i]];
    // Moves are evenly spaced: a first move at 1 s and a pace of 2 put three moves at 1, 3 and 5
    // s.
    double t = Rounded(options_.firstAt + pace * i);
    if (m.rope)
      steps.push_back({{"t", t},
                       {"swipe", {{Rounded(m.cutFrom.x), Rounded(m.cutFrom.y)}, {Rounded(m.cutTo.x), Rounded(m.cutTo.y)}}},
                       {"dur", 0.15}});
    else
      steps.push_back({{"t", t}, {"pull", m.name}});
  }
  return steps.dump();
}

std::string LevelSolver::Describe(const Order& order) const {
  std::string text;
  for (int i : order.moves) text += (text.empty() ? "" : ", ") + moves_[i].name;
  return text;
}

// Turns a script back into move indexes, the reverse of Script, so that Find can look the sequence
// up among the orders.
bool LevelSolver::MovesOf(const std::string& scriptText, std::vector<int>& moves, std::string& problem) const {
  moves.clear();
  auto steps = nlohmann::json::parse(scriptText, nullptr, false);
  if (!steps.is_array()) {
    problem = "the script is not a list of steps";
    return false;
  }
  auto nearest = [&](Vector2 at, bool rope) {
    int best = -1;
    // A match has to lie closer than 1.5 units. Of two equally close moves the earlier one stays,
    // because the comparison is strict.
    float bestDistance = 1.5f;
    for (size_t i = 0; i < moves_.size(); ++i) {
      if (moves_[i].rope != rope) continue;
      if (float d = Vector2::Distance(moves_[i].at, at); d < bestDistance) best = static_cast<int>(i), bestDistance = d;
    }
    return best;
  };
  for (const auto& step : steps) {
    int move = -1;
    if (step.contains("pull") && step["pull"].is_string()) {
      for (size_t i = 0; i < moves_.size(); ++i)
        if (!moves_[i].rope && moves_[i].name == step["pull"].get<std::string>()) move = static_cast<int>(i);
    } else if (step.contains("swipe") && step["swipe"].is_array() && step["swipe"].size() == 2) {
      const auto& a = step["swipe"][0];
      const auto& b = step["swipe"][1];
      // The middle of the swipe is what is matched: from (1, 2) to (3, 4) it is (2, 3). The cuts
      // Script writes are centred on their rope and so lead back to it.
      if (a.is_array() && b.is_array() && a.size() == 2 && b.size() == 2)
        move = nearest({(a[0].get<float>() + b[0].get<float>()) / 2, (a[1].get<float>() + b[1].get<float>()) / 2}, true);
    } else if (step.contains("tap") && step["tap"].is_array() && step["tap"].size() == 2 &&
               step["tap"][0].is_number() && step["tap"][1].is_number()) {
      move = nearest({step["tap"][0].get<float>(), step["tap"][1].get<float>()}, false);
    } else {
      continue;  // clicks and keys are not moves of the level
    }
    // A step that is a move but matches nothing ends the reading; skipping it would give a
    // sequence the script does not play.
    if (move < 0) {
      problem = "the step " + step.dump() + " names no pin or rope of the level";
      return false;
    }
    moves.push_back(move);
  }
  return true;
}

// The sequence must match in full and in order. The pointer leads into the orders and holds until
// the next Solve; null means no such order.
const LevelSolver::Order* LevelSolver::Find(const std::vector<int>& moves) const {
  for (const Order& o : orders_)
    if (o.moves == moves) return &o;
  return nullptr;
}

std::pair<std::string, double> LevelSolver::PlayOne(const std::string& levelFile, const std::string& folder,
                                                    const Run& run) {
  const Order& order = orders_[run.order];
  // Names the files of a run by order and tenths of the pace: order 4 at pace 1.5 gives "4_15".
  // Paces therefore have to differ in their first decimal to keep their files apart.
  std::string name = std::to_string(run.order) + "_" + std::to_string(static_cast<int>(run.pace * 10));
  SimOptions options;
  options.levelFile = levelFile;
  options.script = folder + "/script_" + name + ".json";
  // The stream is a temporary that closes at the end of the statement, so the script is written
  // out before the sim opens it.
  std::ofstream(options.script) << Script(order, run.pace);
  options.dataDir = folder + "/data_" + name;
  options.until = "outcome";
  // Leaves time after the last move: a start at 1, a pace of 2, three moves and 10 s afterwards
  // give 15 s. The order must not be empty, which Solve ensures by starting at length 1.
  options.seconds = options_.firstAt + run.pace * (order.moves.size() - 1) + options_.afterLast;
  std::ostringstream out, err;
  if (SimRunner(options, assetsRoot_).Run(out, err) != 0) return {"error: " + err.str(), 0};
  auto report = nlohmann::json::parse(out.str(), nullptr, false);
  if (!report.is_object()) return {"error: no report", 0};
  double at = report.contains("outcomeAt") && report["outcomeAt"].is_number() ? report["outcomeAt"].get<double>() : 0;
  return {report.value("outcome", "none"), at};
}

std::vector<std::pair<std::string, double>> LevelSolver::Play(const std::string& levelFile,
                                                              const std::vector<Run>& runs) {
  // Results keep the order of the runs, and each starts with a text that stands until its run
  // replaces it.
  std::vector<std::pair<std::string, double>> results(runs.size(), {"error: not played", 0});
  std::error_code noTemp;
  std::string folder = (fs::temp_directory_path(noTemp) / "drovanel-solve-XXXXXX").string();
  if (noTemp || !mkdtemp(folder.data())) {
    for (auto& r : results) r.first = "error: no temporary folder";
    return results;
  }
  // Without a set number, one worker runs per online processor. The lower bound of 1 also covers
  // sysconf returning -1.
  int workers = options_.workers > 0 ? options_.workers : std::max(1, static_cast<int>(sysconf(_SC_NPROCESSORS_ONLN)));
  // Each run in a process of its own: the game's holders are process-wide.
  std::vector<std::pair<pid_t, size_t>> running;
  // waitpid takes whichever child ends next, so the process id is looked up to find its run. A
  // child not in the list is collected and otherwise passed over.
  auto reap = [&](bool block) {
    int status = 0;
    pid_t done = waitpid(-1, &status, block ? 0 : WNOHANG);
    if (done <= 0) return false;
    auto it = std::find_if(running.begin(), running.end(), [done](const auto& r) { return r.first == done; });
    if (it == running.end()) return true;
    size_t i = it->second;
    running.erase(it);
    std::ifstream in(folder + "/result_" + std::to_string(i));
    std::string outcome;
    double at = 0;
    // A process that died early leaves no readable file; that is how a crash is told from an
    // outcome.
    if (in >> outcome >> at) results[i] = {outcome, at};
    else results[i].first = "error: the run ended without an outcome";
    return true;
  };
  for (size_t i = 0; i < runs.size(); ++i) {
    while (static_cast<int>(running.size()) >= workers) reap(true);
    // The child works on a copy of the memory, so what it stores in results would not reach the
    // parent; the file carries it over.
    pid_t child = fork();
    if (child == 0) {
      auto [outcome, at] = PlayOne(levelFile, folder, runs[i]);
      // The file is read back as one word and a number, so an error text with spaces has to be cut
      // down to a single word.
      if (outcome.rfind("error", 0) == 0) outcome = "error";
      std::ofstream(folder + "/result_" + std::to_string(i)) << outcome << " " << at << "\n";
      // Leaves without the exit handlers and buffered output inherited from the parent, which
      // would otherwise run or be written twice.
      _exit(0);
    }
    // A fork that fails costs this one run; the loop goes on with the others.
    if (child < 0) {
      results[i] = {std::string("error: ") + std::strerror(errno), 0};
      continue;
    }
    running.emplace_back(child, i);
  }
  while (!running.empty()) reap(true);
  // The children write into this folder, so it may go only after the last of them has been
  // collected.
  fs::remove_all(folder, noTemp);
  return results;
}

bool LevelSolver::Solve(const std::string& levelFile, std::string& problem) {
  orders_.clear();
  if (!FindMoves(levelFile, problem)) return false;
  // Every ordered choice of distinct moves, shortest first.
  std::vector<int> order;
  std::vector<bool> used(moves_.size(), false);
  // Adds one unused move at a time until the wanted length is reached, then takes it back to try
  // the next. Moves 0 and 1 give 0, then 1, then 0 1, then 1 0.
  std::function<void(size_t)> extend = [&](size_t length) {
    if (order.size() == length) {
      orders_.push_back({order});
      return;
    }
    for (size_t m = 0; m < moves_.size(); ++m) {
      if (used[m]) continue;
      used[m] = true;
      order.push_back(static_cast<int>(m));
      extend(length);
      order.pop_back();
      used[m] = false;
    }
  };
  // The count grows fast: three moves give 3 + 6 + 6 = 15 orders, six give 1956.
  for (size_t length = 1; length <= moves_.size(); ++length) extend(length);
  std::vector<Run> runs;
  // Three moves at three paces make 3 + 12 × 3 = 39 runs, since the single moves are played once.
  for (int o = 0; o < static_cast<int>(orders_.size()); ++o)
    for (double pace : options_.paces) {
      // One move plays the same at every pace.
      if (orders_[o].moves.size() == 1 && pace != options_.paces.front()) continue;
      runs.push_back({o, pace});
    }
  auto results = Play(levelFile, runs);
  for (size_t i = 0; i < runs.size(); ++i) {
    if (results[i].first == "error") {
      problem = "a run of " + Describe(orders_[runs[i].order]) + " failed";
      return false;
    }
    Order& o = orders_[runs[i].order];
    // An order may win at several paces. The earliest win is kept together with its pace: of wins
    // at 9 s and 6.5 s the second stays.
    if (results[i].first == "win" && (!o.won || results[i].second < o.outcomeAt)) {
      o.won = true;
      o.pace = runs[i].pace;
      o.outcomeAt = results[i].second;
    }
  }
  // True means that the search ran through, not that a win was found; wins tells that.
  return true;
}

int LevelSolver::wins() const {
  return static_cast<int>(std::count_if(orders_.begin(), orders_.end(), [](const Order& o) { return o.won; }));
}

// Tells whether one pin or rope alone is enough to win the level.
bool LevelSolver::singleMoveWins() const {
  return std::any_of(orders_.begin(), orders_.end(), [](const Order& o) { return o.won && o.moves.size() == 1; });
}

const LevelSolver::Order* LevelSolver::Shortest() const {
  const Order* best = nullptr;
  // Fewer moves come first and the time decides between equals: two moves winning at 8 s beat
  // three at 5 s. On a full tie the order built first stays, and without a win the result is null.
  for (const Order& o : orders_)
    if (o.won && (!best || o.moves.size() < best->moves.size() ||
                  (o.moves.size() == best->moves.size() && o.outcomeAt < best->outcomeAt)))
      best = &o;
  return best;
}

}  // namespace dv
