/*
 * Turns the JSON text of an input script into a list of steps in time order, refusing the whole
 * script at the first thing wrong in it. Load reads the file and hands its text to Parse, which
 * runs ParseStep on each array element; ParseStep leans on Point for coordinates and KnownKey for
 * key names. The helpers throw a runtime_error holding just the local complaint, and Parse
 * rethrows it as a UsageError that adds the file and the step.
 */
#include "app/SimScript.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/engine/AuthoringJson.h"
#include "platform/engine/FileReader.h"
#include "platform/engine/LoadError.h"

#include "app/CommandLine.h"

namespace dv {

namespace {

using Json = nlohmann::json;

// Matching is case-sensitive: "A" and "7" pass, "a" does not. A lone "F" is taken by the
// single-character rule, before the function-key rule is reached.
bool KnownKey(const std::string& k) {
  static const char* const named[] = {"Escape", "Space", "Return", "Tab", "Backspace", "BackQuote",
                                      "Up",     "Down",  "Left",   "Right"};
  for (const char* n : named)
    if (k == n) return true;
  // The casts matter because isupper and isdigit are undefined for negative char values, which
  // non-ASCII bytes can be.
  if (k.size() == 1 && (isupper(static_cast<unsigned char>(k[0])) || isdigit(static_cast<unsigned char>(k[0]))))
    return true;
  // The limit of three characters leaves stoi at most two digits, so it cannot overflow: "F12"
  // gives 12 and passes, "F13" gives 13 and is refused.
  if (k.size() >= 2 && k.size() <= 3 && k[0] == 'F' && std::all_of(k.begin() + 1, k.end(), ::isdigit)) {
    int n = std::stoi(k.substr(1));
    return n >= 1 && n <= 12;
  }
  return false;
}

Vector2 Point(const Json& j, const std::string& what) {
  // The range is checked as double before the narrowing to float below, since converting a value
  // beyond float's range is undefined.
  if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number() ||
      std::fabs(j[0].get<double>()) > FLT_MAX || std::fabs(j[1].get<double>()) > FLT_MAX)
    throw std::runtime_error(what + " expects [x, y] in world units");
  return {j[0].get<float>(), j[1].get<float>()};
}

ScriptStep ParseStep(const Json& j) {
  if (!j.is_object()) throw std::runtime_error("expected an object");
  if (!j.contains("t") || !j["t"].is_number()) throw std::runtime_error("needs \"t\", the time in seconds");
  ScriptStep step;
  step.time = j["t"].get<double>();
  if (step.time < 0) throw std::runtime_error("\"t\" must not be negative");
  int actions = 0;
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& key = it.key();
    const Json& v = *it;
    if (key == "t") continue;
    if (key == "dur") {
      if (!v.is_number() || v.get<double>() <= 0 || v.get<double>() > 60)
        throw std::runtime_error("\"dur\" expects seconds above 0 and at most 60");
      step.duration = v.get<double>();
      continue;
    }
    // Counts each member other than "t" and "dur"; the total is judged once the loop has seen them
    // all.
    ++actions;
    if (key == "tap") {
      step.kind = ScriptStep::Kind::Tap;
      step.from = Point(v, "tap");
    } else if (key == "swipe") {
      if (!v.is_array() || v.size() != 2) throw std::runtime_error("swipe expects [[x, y], [x, y]]");
      step.kind = ScriptStep::Kind::Swipe;
      step.from = Point(v[0], "swipe");
      step.to = Point(v[1], "swipe");
    } else if (key == "pull" || key == "click" || key == "key") {
      if (!v.is_string() || v.get<std::string>().empty()) throw std::runtime_error(key + " expects a name");
      step.name = v.get<std::string>();
      step.kind = key == "pull" ? ScriptStep::Kind::Pull : key == "click" ? ScriptStep::Kind::Click : ScriptStep::Kind::Key;
      if (step.kind == ScriptStep::Kind::Key && !KnownKey(step.name))
        throw std::runtime_error("unknown key " + Quote(step.name));
    } else {
      throw std::runtime_error("unknown entry " + Quote(key));
    }
  }
  // A step with both "tap" and "key" counts 2, one with nothing but "t" counts 0; both are
  // refused.
  if (actions != 1) throw std::runtime_error("needs exactly one of tap, swipe, pull, click, key");
  // Checked after the loop because the JSON object yields its keys alphabetically, so "dur" is met
  // before "swipe" has set the kind.
  if (j.contains("dur") && step.kind != ScriptStep::Kind::Swipe) throw std::runtime_error("\"dur\" belongs to a swipe");
  return step;
}

}  // namespace

SimScript SimScript::Parse(const std::string& text, const std::string& file) {
  Json doc;
  try {
    doc = AuthoringJson::Parse(text, "script " + file);
  } catch (const LoadError& e) {
    throw UsageError(e.what());
  }
  if (!doc.is_array()) throw UsageError("script " + file + ": expected a list of steps");
  SimScript script;
  for (size_t i = 0; i < doc.size(); ++i) {
    try {
      script.steps.push_back(ParseStep(doc[i]));
    } catch (const std::exception& e) {
      // Steps are numbered from 1 in the order written, which still holds here because sorting
      // comes later.
      throw UsageError("script " + file + ": step " + std::to_string(i + 1) + ": " + e.what());
    }
  }
  // A stable sort keeps steps with the same time in the order they were written.
  std::stable_sort(script.steps.begin(), script.steps.end(),
                   [](const ScriptStep& a, const ScriptStep& b) { return a.time < b.time; });
  return script;
}

SimScript SimScript::Load(const std::string& file) {
  std::string text, problem;
  if (!FileReader::Read(file, text, problem)) throw UsageError("script " + file + ": cannot be read (" + problem + ")");
  return Parse(text, file);
}

}  // namespace dv
