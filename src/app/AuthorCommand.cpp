/*
 * Runs one designers' command over the files named on the command line. Run picks the handler by
 * name. Solve and Verify play levels and report on them, and solve can also write a winning
 * script. FillKeys, FillSpawners and GatherCastle pass a step to RewriteEach, which reads, changes
 * and saves each file in turn, while SavePinPosition does the same for a single pin through
 * ReadLevel and WriteLevel. Results go to `out` and faults to `err`; the int returned is 0 on
 * success, 1 when solve had failures and 2 for other failures.
 */
#include "app/AuthorCommand.h"

#include "app/AchievementRowsCheck.h"
#include "app/AtomicFile.h"
#include "app/CastleContentCheck.h"
#include "app/CastleGatherer.h"
#include "app/LevelContentCheck.h"
#include "app/LevelDocument.h"
#include "app/LevelProofs.h"
#include "app/LevelSolver.h"
#include "app/ShopContentCheck.h"
#include "app/SpawnerFiller.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <ostream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "game/levelplay/LevelConfig.h"
#include "game/levelplay/MapLevelManager.h"
#include "game/puzzle/StickBarrier.h"
#include "platform/audio/AudioClip.h"
#include "platform/engine/AssetLibrary.h"
#include "platform/engine/AuthoringJson.h"
#include "platform/engine/Engine.h"
#include "platform/engine/FileReader.h"
#include "platform/engine/TemplateLibrary.h"

namespace dv {

namespace {
constexpr const char* kLevelList = "config/LevelConfig.json";
// Levels from the fifth on must not be won by most orders, or by one move.
constexpr long kJudgedFromIndex = 4;
}  // namespace

// The names here must match the list the command line parser accepts for author. A name missing
// from this chain falls through to the error and returns 2.
int AuthorCommand::Run(std::ostream& out, std::ostream& err) {
  if (options_.command == "verify") return Verify(out, err);
  if (options_.command == "solve") return Solve(out, err);
  if (options_.command == "sound") return Sound(out, err);
  if (options_.command == "fill-keys") return FillKeys(out, err);
  if (options_.command == "fill") return FillSpawners(out, err);
  if (options_.command == "save-start" || options_.command == "save-end") return SavePinPosition(out, err);
  if (options_.command == "gather-castle") return GatherCastle(out, err);
  err << "drovanel: unknown author command " << options_.command << "\n";
  return 2;
}

// One bad file does not stop the run: it is counted and the next one is solved, so the result is 1
// if at least one file failed and 0 otherwise.
int AuthorCommand::Solve(std::ostream& out, std::ostream& err) {
  int failures = 0;
  for (const std::string& file : options_.files) {
    LevelSolver solver(assetsRoot_, {});
    std::string problem;
    if (!solver.Solve(file, problem)) {
      err << file << ": " << problem << "\n";
      ++failures;
      continue;
    }
    // A reference into the solver, like `shortest` below; both are good only until this file's
    // turn of the loop ends.
    const auto& orders = solver.orders();
    out << file << ": " << orders.size() << " orders of " << solver.moves().size() << " moves, " << solver.wins()
        << " win (" << std::lround(solver.winShare() * 100) << " %)\n";
    for (const auto& o : orders)
      if (o.won) out << "  win at " << o.outcomeAt << " s (every " << o.pace << " s): " << solver.Describe(o) << "\n";
    // Null when no order wins. That counts as a failure, and it also means there is no script to
    // compare or write.
    const LevelSolver::Order* shortest = solver.Shortest();
    if (!shortest) {
      err << file << ": no order of its moves wins\n";
      ++failures;
      continue;
    }
    std::string script = solver.Script(*shortest, shortest->pace);
    out << "  shortest: " << script << "\n";
    // Does the search agree with the level's own winning script?
    std::string winFile = file.substr(0, file.size() - (file.ends_with(".json") ? 5 : 0)) + ".win.json", text, why;
    // A level without a winning script beside it is no fault: the comparison is skipped and `why`
    // goes unused.
    if (FileReader::Read(winFile, text, why)) {
      std::vector<int> moves;
      if (!solver.MovesOf(text, moves, why)) {
        out << "  its winning script: " << why << "\n";
      } else {
        // Find may give null when the search holds no such order, so the script's order counts as
        // winning only if it was found and won.
        const LevelSolver::Order* same = solver.Find(moves);
        // Wraps the bare move list so Describe can print the script's order even when the search
        // has no matching entry.
        LevelSolver::Order shown{moves};
        out << "  its winning script's order (" << solver.Describe(shown) << ") "
            << (same && same->won ? "wins in the search too" : "does not win at the search's paces") << "\n";
      }
    }
    // This comes after the comparison above, so an existing script is read and judged before it is
    // replaced.
    if (options_.write) {
      // A trailing ".json" (5 characters) is swapped for ".win.json": "a/one.json" gives
      // "a/one.win.json". A name without that ending keeps all its characters and gets ".win.json"
      // added.
      std::string target = file.substr(0, file.size() - (file.ends_with(".json") ? 5 : 0)) + ".win.json";
      if (std::string why = AtomicFile::Write(target, script + "\n"); !why.empty()) {
        err << target << ": " << why << "\n";
        ++failures;
      } else {
        out << "  written to " << target << "\n";
      }
    }
  }
  return failures ? 1 : 0;
}

// Each file goes through stages: load, content checks, proofs, then the search over its orders.
// The first stage that fails counts the file once and moves on to the next, so "ok" is printed
// only for a file that passed all that apply to it.
int AuthorCommand::Verify(std::ostream& out, std::ostream& err) {
  Engine engine({assetsRoot_, 1});
  int failures = 0;
  std::string prefix = assetsRoot_ + "/";
  // Without files: every level of the list, each of which must carry its proofs.
  bool shipped = options_.files.empty();
  // A copy, since the shipped levels are appended to it and the parsed options stay as given.
  std::vector<std::string> files = options_.files;
  if (shipped) {
    try {
      for (const std::string& level : engine.assets().Load<LevelConfig>(kLevelList)->lstAllLevel)
        files.push_back(prefix + level);
    } catch (const LoadError& e) {
      // Without the list there is nothing to check, so this ends the whole run instead of counting
      // one failure.
      err << OneLine(e.what()) << "\n";
      return 2;
    }
  }
  // Where each shipped level is in the list: the search judges levels from the fifth on.
  std::vector<std::string> listed;
  // With files named by hand, a list that does not load is not an error here: `listed` stays
  // empty, the lookup further down finds nothing, and no level is judged by its orders.
  try {
    listed = engine.assets().Load<LevelConfig>(kLevelList)->lstAllLevel;
  } catch (const LoadError&) {
  }
  LevelProofs proofs(assetsRoot_, options_.screenshotsDir);
  for (const std::string& file : files) {
    // Files inside the assets folder load by their asset path, so their own template references resolve.
    std::string assetPath = file;
    // rfind with position 0 is a starts-with test. With the root "data", "data/levels/a.json"
    // becomes "levels/a.json"; the second branch strips the 7 characters of "assets/" from a path
    // typed that way when the root has another name.
    if (assetPath.rfind(prefix, 0) == 0) assetPath = assetPath.substr(prefix.size());
    else if (assetPath.rfind("assets/", 0) == 0) assetPath = assetPath.substr(7);
    bool level = false;
    // Points at objects held by the engine's template library, so nothing here frees them.
    const std::vector<std::unique_ptr<SceneObject>>* roots = nullptr;
    std::string text;
    try {
      bool asset = engine.templates().Exists(assetPath);
      std::string source = asset ? prefix + assetPath : file, problem;
      // The text is read even for an asset that LoadFile loads by path, because the content check
      // below needs the raw JSON as well. Throwing LoadError sends an unreadable file down the
      // same path as a malformed one.
      if (!FileReader::Read(source, text, problem)) throw LoadError(file + ": " + problem);
      roots = asset ? &engine.templates().LoadFile(assetPath) : &engine.templates().LoadText(file, text);
      // A level is a file with exactly one root object, and that root carries MapLevelManager.
      // Whatever else loads is treated as a scene and gets the scene checks.
      level = roots->size() == 1 && roots->front()->GetComponent<MapLevelManager>();
    } catch (const LoadError& e) {
      err << OneLine(e.what()) << "\n";
      ++failures;
      continue;
    }
    if (!level) {
      // Every check speaks, so one run names every fault of the scene.
      bool rowsOk = AchievementRowsCheck(shipped ? assetPath : file, err).Check(*roots);
      bool shopOk = ShopContentCheck(shipped ? assetPath : file, err).Check(*roots);
      bool castleOk = CastleContentCheck(shipped ? assetPath : file, err).Check(*roots);
      // The three results are kept apart and combined only here; chaining the calls with && would
      // skip the later checks after the first fault. A scene with several faults still counts as
      // one failure.
      if (!rowsOk || !shopOk || !castleOk) {
        ++failures;
        continue;
      }
      out << "ok " << (shipped ? assetPath : file) << "\n";
      continue;
    }
    // The content first: a level whose units or ropes are not what the tools make is not played.
    if (!LevelContentCheck(shipped ? assetPath : file, err).Check(AuthoringJson::ParseOrdered(text, file), *roots)) {
      ++failures;
      continue;
    }
    // The proofs' output is held back until the order search has passed too, so a level that fails
    // there does not print its success lines first.
    std::ostringstream proved;
    if (!proofs.Check(file, shipped ? assetPath : file, shipped, proved, err)) {
      ++failures;
      continue;
    }
    // The search uses the asset path, so a listed level named by hand is recognised as well. Index
    // 4 is the fifth level: a level at index 3 skips the order search, and so does one that is not
    // in the list.
    auto at = std::find(listed.begin(), listed.end(), assetPath);
    if (at != listed.end() && at - listed.begin() >= kJudgedFromIndex &&
        !JudgeByItsOrders(file, shipped ? assetPath : file, err)) {
      ++failures;
      continue;
    }
    out << (proved.str().empty() ? "ok " + (shipped ? assetPath : file) + "\n" : proved.str());
  }
  return failures ? 2 : 0;
}

// Only a level that cannot be played by the solver, or that no order wins, returns false. The two
// warnings leave the result true, so they do not change the exit code.
bool AuthorCommand::JudgeByItsOrders(const std::string& file, const std::string& name, std::ostream& err) {
  LevelSolver solver(assetsRoot_, {});
  std::string problem;
  if (!solver.Solve(file, problem)) {
    err << name << ": its orders cannot be played: " << problem << "\n";
    return false;
  }
  if (solver.wins() == 0) {
    err << name << ": no order of its pins and ropes wins (drovanel author solve " << name << ")\n";
    return false;
  }
  // The limit itself passes: 3 winning orders of 6 give 0.5 and no warning, while 4 of 6 give
  // about 0.67 and warn.
  if (solver.winShare() > 0.5)
    err << "warning: " << name << ": too easy: " << solver.wins() << " of " << solver.orders().size()
        << " orders of its moves win\n";
  if (solver.singleMoveWins()) err << "warning: " << name << ": trivial: a single move wins\n";
  return true;
}

namespace {

using Ordered = nlohmann::ordered_json;

// A level file as its ordered JSON and the objects the game loads from it; false, with the
// reason, when it is not one or the game could not load it: the commands below then only
// meet values of the right types.
const std::vector<std::unique_ptr<SceneObject>>* ReadLevel(Engine& engine, const std::string& file, Ordered& doc,
                                                           std::ostream& err) {
  // The same text is parsed twice, once into ordered JSON for editing and once into game objects,
  // so both views describe the same contents.
  std::string text, problem;
  if (!FileReader::Read(file, text, problem)) {
    err << OneLine(file + ": " + problem) << "\n";
    return nullptr;
  }
  try {
    doc = AuthoringJson::ParseOrdered(text, file);
  } catch (const LoadError& e) {
    err << e.what() << "\n";
    return nullptr;
  }
  // Tested before `objects` is used, since the callers index into that array directly.
  if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) {
    err << OneLine(file + ": not a level file") << "\n";
    return nullptr;
  }
  const std::vector<std::unique_ptr<SceneObject>>* roots = nullptr;
  try {
    roots = &engine.templates().LoadText(file, text);
  } catch (const LoadError& e) {
    err << e.what() << "\n";
    return nullptr;
  }
  // Callers pair doc["objects"][i] with roots[i], so the two lists must have the same length;
  // otherwise an index could run past the end or edit the wrong object.
  if (roots->size() != doc["objects"].size()) {
    err << OneLine(file + ": not a level file") << "\n";
    return nullptr;
  }
  // The objects still belong to the engine's template library, so the engine must outlive the use
  // of this pointer.
  return roots;
}

// All or nothing: a full disk or a kill part way leaves the old level whole.
bool WriteLevel(const std::string& file, const Ordered& doc, std::ostream& err) {
  // dump(1) puts each member on its own line, indented by one space per level, and the ordered
  // JSON type keeps the members in the order the file had them.
  if (std::string problem = AtomicFile::Write(file, doc.dump(1) + "\n"); !problem.empty()) {
    err << file << ": cannot be written (" << problem << "); the old file is kept\n";
    return false;
  }
  return true;
}

using Roots = std::vector<std::unique_ptr<SceneObject>>;

// The rewriting commands' one loop: each level is read, `step` changes its document
// (saying whether it changed anything, and false for a fault), and it is written back
// only when changed.
int RewriteEach(Engine& engine, const std::vector<std::string>& files, std::ostream& err,
                const std::function<bool(const std::string&, Ordered&, const Roots&, bool&)>& step) {
  int failures = 0;
  for (const std::string& file : files) {
    Ordered doc;
    const Roots* roots = ReadLevel(engine, file, doc, err);
    bool changed = false;
    // The null test comes first, so `step` is never called for a file that could not be read.
    if (!roots || !step(file, doc, *roots, changed)) ++failures;
    // Tested apart from the step's result: a step that reports a fault but has set `changed` still
    // gets its document saved. An unchanged file is not rewritten at all.
    if (changed && !WriteLevel(file, doc, err)) ++failures;
  }
  return failures ? 2 : 0;
}

// Key pins under the map, active ones only, in hierarchy order. The key flag and the
// active flag are the resolved ones: a pin placed from the pin template is a key pin by it.
void CollectKeyPins(const Ordered& map, const SceneObject& loadedMap, std::vector<int64_t>& ids,
                    std::vector<std::string>& unnamed) {
  level_document::ForEachLoaded(map, loadedMap, [&](const Ordered& object, const SceneObject& loaded) {
    if (!loaded.activeSelf()) return false;
    const StickBarrier* pin = loaded.GetComponent<StickBarrier>();
    // Only a whole-number id can go into the list. A pin without one is remembered by name, so
    // FillKeys can tell the designer which pin was left out.
    if (pin && pin->key) {
      if (object.contains("id") && object["id"].is_number_integer())
        ids.push_back(object["id"].get<int64_t>());
      else
        unnamed.push_back(loaded.name());
    }
    return true;
  });
}

// Fills the key-pin list of every level map in the document; false when nothing needed it.
bool FillMaps(Ordered& root, const SceneObject& loadedRoot, std::ostream& out, std::vector<std::string>& unnamed) {
  bool changed = false;
  level_document::ForEachLoaded(root, loadedRoot, [&](Ordered& object, const SceneObject& loaded) {
    const MapLevelManager* map = loaded.GetComponent<MapLevelManager>();
    if (!map) return true;
    // This flag makes the command run once per map: a second run finds it set, leaves `changed`
    // false, and the file is not written.
    if (map->loadListStick) {
      out << loaded.name() << ": the key-pin list is already filled\n";
      return true;
    }
    std::vector<int64_t> ids;
    CollectKeyPins(object, loaded, ids, unnamed);
    Ordered& entry = level_document::ComponentEntry(object, "MapLevelManager");
    Ordered& list = entry["lstAllStick"];
    // Indexing a missing key creates a null entry, which is turned into an empty array here; ids
    // already listed by hand are kept.
    if (!list.is_array()) list = Ordered::array();
    // Adds only ids not yet present: a list of [4] with found ids 4 and 7 becomes [4, 7].
    for (int64_t id : ids)
      if (std::find(list.begin(), list.end(), Ordered(id)) == list.end()) list.push_back(id);
    // A new key in an ordered object can move its members: `list` is not used past here.
    size_t count = list.size();
    entry["loadListStick"] = true;
    out << loaded.name() << ": " << count << " key pins\n";
    changed = true;
    return true;
  });
  return changed;
}

}  // namespace

int AuthorCommand::FillKeys(std::ostream& out, std::ostream& err) {
  Engine engine({assetsRoot_, 1});
  // `changed |=` keeps an earlier true when a later root needs nothing; a plain assignment would
  // lose the first map's edit.
  return RewriteEach(engine, options_.files, err, [&](const std::string& file, Ordered& doc, const Roots& roots,
                                                       bool& changed) {
    std::vector<std::string> unnamed;
    for (size_t i = 0; i < roots.size(); ++i) changed |= FillMaps(doc["objects"][i], *roots[i], out, unnamed);
    // A message only: the step still returns true, so pins without an id do not make the command
    // fail.
    for (const std::string& name : unnamed) err << file << ": key pin " << name << " has no id and cannot be listed\n";
    return true;
  });
}

namespace {

// Depth first, the object itself before its children, so the first match in file order wins when
// names repeat. The pointer leads into the document and can go stale when members are added around
// it.
Ordered* FindNamed(Ordered& object, const std::string& name) {
  if (object.value("name", "") == name) return &object;
  if (object.contains("children") && object["children"].is_array())
    for (auto& child : object["children"])
      if (Ordered* found = FindNamed(child, name)) return found;
  return nullptr;
}

}  // namespace

int AuthorCommand::FillSpawners(std::ostream& out, std::ostream& err) {
  Engine engine({assetsRoot_, 1});
  return RewriteEach(engine, options_.files, err, [&](const std::string&, Ordered& doc, const Roots& roots,
                                                       bool& changed) {
    return SpawnerFiller(engine, out, err).Fill(doc, roots, changed);
  });
}

int AuthorCommand::GatherCastle(std::ostream& out, std::ostream& err) {
  Engine engine({assetsRoot_, 1});
  return RewriteEach(engine, options_.files, err, [&](const std::string&, Ordered& doc, const Roots& roots,
                                                       bool& changed) {
    return CastleGatherer(out, err).Gather(doc, roots, changed);
  });
}

// Here `files` holds a level path and then a pin name, hence the count of exactly two. Edits
// happen in memory only, and each error return before WriteLevel leaves the file as it was.
int AuthorCommand::SavePinPosition(std::ostream& out, std::ostream& err) {
  if (options_.files.size() != 2) {
    err << "drovanel: author " << options_.command << " expects a level file and a pin name\n";
    return 2;
  }
  const std::string& file = options_.files[0];
  const std::string& pinName = options_.files[1];
  Engine engine({assetsRoot_, 1});
  Ordered doc;
  if (!ReadLevel(engine, file, doc, err)) return 2;
  Ordered* pin = nullptr;
  for (auto& object : doc["objects"])
    if (!pin) pin = FindNamed(object, pinName);
  if (!pin) {
    err << file << ": no object named " << pinName << "\n";
    return 2;
  }
  // A pin without a position entry counts as standing at the origin.
  Ordered position = pin->contains("position") ? (*pin)["position"] : Ordered::array({0, 0, 0});
  if (!position.is_array() || position.size() < 2 || !position[0].is_number() || !position[1].is_number()) {
    err << file << ": " << pinName << ": position: expected [x, y] or [x, y, z]\n";
    return 2;
  }
  // Only x and y are recorded, copied by value so that the later edits to the pin cannot disturb
  // them.
  Ordered here = Ordered::array({position[0], position[1]});
  Ordered& entry = level_document::ComponentEntry(*pin, "StickBarrier");
  if (options_.command == "save-start") {
    entry["vStartPos"] = here;
  } else {
    entry["vEndPos"] = here;
    Ordered start = entry.contains("vStartPos") ? entry["vStartPos"] : Ordered::array({0, 0});
    // A start counts as unset when it is missing, malformed, or within 0.00001 of the origin
    // (squared length below 1e-10). [0, 0] gives 0 and is replaced by the end point, while [0.5,
    // 0] gives 0.25 and is kept. The type tests come first, so get<double> meets numbers only.
    bool unset = !start.is_array() || start.size() != 2 || !start[0].is_number() || !start[1].is_number() ||
                 start[0].get<double>() * start[0].get<double>() + start[1].get<double>() * start[1].get<double>() < 1e-10;
    if (unset) entry["vStartPos"] = here;
  }
  // The pin is placed back at its start, z at 0, as the designer will see it played.
  const Ordered& start = entry["vStartPos"];
  (*pin)["position"] = Ordered::array({start[0], start[1], 0});
  if (!WriteLevel(file, doc, err)) return 2;
  out << pinName << ": start " << entry["vStartPos"].dump() << (entry.contains("vEndPos") ? ", end " + entry["vEndPos"].dump() : "")
      << "\n";
  return 0;
}

// Writes a plain WAV file by hand: a 44-byte header followed by the clip's samples as they lie in
// memory.
int AuthorCommand::Sound(std::ostream& out, std::ostream& err) {
  if (options_.files.size() != 2) {
    err << "drovanel: author sound expects a clip and a .wav file\n";
    return 2;
  }
  Engine engine({assetsRoot_, 1});
  std::string clipPath = options_.files[0];
  if (clipPath.rfind("assets/", 0) == 0) clipPath = clipPath.substr(7);
  AssetRef<AudioClip> clip;
  try {
    clip = engine.assets().Load<AudioClip>(clipPath);
  } catch (const LoadError& e) {
    err << e.what() << "\n";
    return 2;
  }
  std::ofstream wav(options_.files[1], std::ios::binary);
  auto put32 = [&](uint32_t v) { wav.write(reinterpret_cast<const char*>(&v), 4); };
  auto put16 = [&](uint16_t v) { wav.write(reinterpret_cast<const char*>(&v), 2); };
  const auto& samples = clip->samples();
  // Two bytes per 16-bit sample; this is the size of the data chunk.
  uint32_t bytes = static_cast<uint32_t>(samples.size() * 2);
  wav.write("RIFF", 4);
  // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8
  // for the data chunk's header make 36. A clip of 100 samples has 200 data bytes, so 236 is
  // written here and the file is 244 bytes long.
  put32(36 + bytes);
  wav.write("WAVEfmt ", 8);
  // Length of the format fields that follow, in bytes; it has to match the six values written
  // before "data".
  put32(16);
  put16(1);  // PCM
  put16(1);  // mono
  put32(AudioClip::kSampleRate);
  // Bytes per second: one channel at 2 bytes per sample.
  put32(AudioClip::kSampleRate * 2);
  // Bytes per sample frame, then bits per sample. They must agree with each other and with the
  // mono setting: 1 channel of 16 bits is 2 bytes.
  put16(2);
  put16(16);
  wav.write("data", 4);
  put32(bytes);
  wav.write(reinterpret_cast<const char*>(samples.data()), bytes);
  // A failed open leaves the stream in a failed state and the writes after it do nothing, so this
  // one test also covers a path that could not be opened.
  if (!wav) {
    err << "drovanel: " << options_.files[1] << ": cannot be written\n";
    return 2;
  }
  out << clip->name() << ": " << clip->duration() << " s\n";
  return 0;
}

}  // namespace dv
