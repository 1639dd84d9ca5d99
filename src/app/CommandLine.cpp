/*
 * Turns the argument list into a CommandLine, or throws UsageError with a message for the user.
 * ParseCommandLine settles the command first. For play and sim it fills an OptionTable with
 * handlers that check a value and store it in that command's options, and ParseOptions then walks
 * the arguments and calls them; author is parsed by its own loop, since it takes a subcommand and
 * free file names. AdFillOf and DataDirectory later turn parsed options into the values the
 * program runs with.
 */
#include "app/CommandLine.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>

namespace dv {

// The README's usage block is these usage lines without their indent; a test keeps them the same.
const char* UsageText() {
  // Nothing ties this text to the option tables in ParseCommandLine, so an option added or changed
  // there has to be edited here too.
  return R"(drovanel - a physics puzzle game: pull the pins, guide the flow, save the day.

usage:
  drovanel [play] [--data-dir DIR] [--window WxH] [--fullscreen] [--offline] [--ads fill|nofill|slow] [--stats]
                  [--debug] [--state-lines] [--level N]
  drovanel sim    [--scene NAME] [--level N | --level-file PATH] [--script FILE] [--seconds S]
                  [--until outcome|panel] [--seed N] [--data-dir DIR] [--date YYYY-MM-DD] [--time HH:MM]
                  [--offline] [--ads fill|nofill|slow] [--stats] [--debug] [--query PATH]... [--screenshot T:FILE.png]...
  drovanel author verify [--screenshots DIR] [FILES...]
  drovanel author solve [--write] LEVEL.json...
  drovanel author sound CLIP.json OUT.wav
  drovanel author fill LEVEL.json...
  drovanel author fill-keys LEVEL.json...
  drovanel author save-start|save-end LEVEL.json PIN
  drovanel author gather-castle SCENE.json...
  drovanel --help | --version

play    opens the game in a window; the mouse is the finger, Escape is the back key; --level N
        starts by replaying LEVEL N as the level select does, without moving the progress.
sim     runs headless at fixed 1/60 s frames as fast as it can and prints one JSON report; --level N
        plays the level the player sees as LEVEL N (N >= 1), as if the player had reached it.
author  designers' tools: verify loads each file and reports its errors, and plays a level's winning
        and losing scripts (LEVEL.win.json, LEVEL.lose.json beside it) and a run left alone for 20 s;
        without files it proves every level of the level list (--screenshots DIR keeps each level's
        start and win pictures); sound renders a clip to a WAV
        file; fill makes each spawner's units once; fill-keys lists a level's key pins in its map (once; clear loadListStick to redo it);
        save-start / save-end record a free pin's position as its start or end and put it back at its start;
        gather-castle lists a castle popup's piece images from its BG (once; clear load to redo it).
)";
}

namespace {

// Accepts the whole text or nothing: "1.5" passes, while "1.5s" stops at the "s" and is refused.
double ParseNumber(const std::string& option, const std::string& text) {
  char* end = nullptr;
  // strtod sets errno on a range error but does not clear it on success, so an old value would
  // make a good number look bad.
  errno = 0;
  double v = std::strtod(text.c_str(), &end);
  // "inf" and "nan" are valid to strtod and leave errno alone, so they need the isfinite test;
  // "1e999" overflows and is caught by errno.
  if (text.empty() || *end || errno || !std::isfinite(v))
    throw UsageError(option + " expects a number, got \"" + text + "\"");
  return v;
}

// Both bounds are allowed values. Malformed text and numbers too large for long long get the
// "expects an integer" message; the range message is for well-formed numbers only. The base is
// fixed at 10, so "010" is ten.
long long ParseInteger(const std::string& option, const std::string& text, long long min, long long max) {
  char* end = nullptr;
  errno = 0;
  long long v = std::strtoll(text.c_str(), &end, 10);
  if (text.empty() || *end || errno) throw UsageError(option + " expects an integer, got \"" + text + "\"");
  if (v < min || v > max)
    throw UsageError(option + " must be between " + std::to_string(min) + " and " + std::to_string(max));
  return v;
}

// Matching is exact, including case. The choices passed over are joined on the way, so when none
// fits the message can read "fill|nofill|slow".
std::string OneOf(const std::string& option, const std::string& text, std::initializer_list<const char*> choices) {
  std::string list;
  for (const char* c : choices) {
    if (text == c) return text;
    list += list.empty() ? c : std::string("|") + c;
  }
  throw UsageError(option + " expects " + list + ", got \"" + text + "\"");
}

// Checks shape, then digits, then the calendar, in that order: stoi sees only digits and cannot
// throw.
bool ValidDate(const std::string& s) {
  if (s.size() != 10 || s[4] != '-' || s[7] != '-') return false;
  // isdigit needs a value in the unsigned char range; a plain char can be negative for non-ASCII
  // input.
  for (int i : {0, 1, 2, 3, 5, 6, 8, 9})
    if (!isdigit(static_cast<unsigned char>(s[i]))) return false;
  int y = std::stoi(s.substr(0, 4)), m = std::stoi(s.substr(5, 2)), d = std::stoi(s.substr(8, 2));
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // Must come before the table lookup below, which uses m - 1 as its index.
  if (m < 1 || m > 12 || d < 1) return false;
  bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  // February gets one day more in a leap year: 2024-02-29 passes (28 + 1), 2023-02-29 does not.
  // 1900 is no leap year, as it divides by 100 but not by 400; 2000 is.
  return d <= days[m - 1] + (m == 2 && leap ? 1 : 0);
}

// Accepts 00:00 to 23:59 with both digits present; "24:00" and "9:30" are refused.
bool ValidTime(const std::string& s) {
  if (s.size() != 5 || s[2] != ':') return false;
  for (int i : {0, 1, 3, 4})
    if (!isdigit(static_cast<unsigned char>(s[i]))) return false;
  return std::stoi(s.substr(0, 2)) < 24 && std::stoi(s.substr(3, 2)) < 60;
}

// Options that take a value, and flags, for one command.
struct OptionTable {
  // The handlers hold references to the options they fill, so a table must not be used after those
  // options are gone.
  std::map<std::string, std::function<void(const std::string&)>> withValue;
  std::map<std::string, std::function<void()>> flags;
};

void AddCommon(OptionTable& t, CommonOptions& o) {
  t.withValue["--data-dir"] = [&o](const std::string& v) {
    if (v.empty()) throw UsageError("--data-dir expects a folder");
    o.dataDir = v;
  };
  t.withValue["--ads"] = [&o](const std::string& v) { o.ads = OneOf("--ads", v, {"fill", "nofill", "slow"}); };
  t.flags["--offline"] = [&o] { o.offline = true; };
  t.flags["--stats"] = [&o] { o.stats = true; };
  t.flags["--debug"] = [&o] { o.debug = true; };
}

// Both "--ads fill" and "--ads=fill" work. A repeated option runs its handler again, so the last
// value stays, except for handlers that append, such as --query and --screenshot.
void ParseOptions(const std::vector<std::string>& args, size_t from, OptionTable& table, const char* command) {
  for (size_t i = from; i < args.size(); ++i) {
    const std::string& arg = args[i];
    std::string name = arg, value;
    bool inlineValue = false;
    // Splits at the first "=" only, so a value may contain more of them: "--query=a=b" gives the
    // name "--query" and the value "a=b".
    if (size_t eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
      name = arg.substr(0, eq);
      value = arg.substr(eq + 1);
      inlineValue = true;
    }
    if (auto f = table.flags.find(name); f != table.flags.end()) {
      if (inlineValue) throw UsageError(name + " takes no value");
      f->second();
    } else if (auto w = table.withValue.find(name); w != table.withValue.end()) {
      if (!inlineValue) {
        if (i + 1 >= args.size()) throw UsageError(name + " expects a value");
        // The next argument is taken as the value even when it starts with a dash: "--seed -1"
        // reaches the handler, which then refuses it as out of range. The increment keeps the loop
        // from reading it again as an option.
        value = args[++i];
      }
      w->second(value);
    } else if (arg.rfind("-", 0) == 0) {
      throw UsageError(std::string("unknown option ") + name + " for " + command + " (see drovanel --help)");
    } else {
      throw UsageError(std::string("unexpected argument \"") + arg + "\" for " + command + " (see drovanel --help)");
    }
  }
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
  CommandLine cl;
  // Index of the first argument to parse as an option. It stays 0 when the command word is left
  // out, so that a leading option is not skipped.
  size_t first = 0;
  std::string command = args.empty() ? "play" : args[0];
  if (command == "--help" || command == "-h" || command == "help") {
    cl.command = CommandLine::Command::Help;
    return cl;
  }
  if (command == "--version") {
    cl.command = CommandLine::Command::Version;
    return cl;
  }
  if (command == "play" || command == "sim" || command == "author") {
    // With no arguments at all this is already past the end, and ParseOptions simply has nothing
    // to do.
    first = 1;
  } else if (command.rfind("-", 0) == 0) {
    command = "play";  // options of the default command
  } else {
    throw UsageError("unknown command \"" + command + "\" (see drovanel --help)");
  }

  OptionTable table;
  if (command == "play") {
    cl.command = CommandLine::Command::Play;
    PlayOptions& o = cl.play;
    AddCommon(table, o);
    table.withValue["--window"] = [&o](const std::string& v) {
      // "1280x720" splits into 1280 and 720, each of which must lie between 120 and 8192. With
      // "800x600x2" the second part is "600x2", which ParseInteger refuses.
      size_t x = v.find('x');
      if (x == std::string::npos) throw UsageError("--window expects WxH, got \"" + v + "\"");
      o.width = static_cast<int>(ParseInteger("--window", v.substr(0, x), 120, 8192));
      o.height = static_cast<int>(ParseInteger("--window", v.substr(x + 1), 120, 8192));
      o.windowGiven = true;
    };
    table.flags["--fullscreen"] = [&o] { o.fullscreen = true; };
    table.flags["--state-lines"] = [&o] { o.stateLines = true; };
    table.withValue["--level"] = [&o](const std::string& v) {
      o.level = static_cast<int>(ParseInteger("--level", v, 1, 1000000));
    };
    ParseOptions(args, first, table, "play");
  } else if (command == "sim") {
    cl.command = CommandLine::Command::Sim;
    SimOptions& o = cl.sim;
    AddCommon(table, o);
    table.withValue["--scene"] = [&o](const std::string& v) {
      if (v.empty()) throw UsageError("--scene expects a scene name");
      o.scene = v;
      o.sceneGiven = true;
    };
    table.withValue["--level"] = [&o](const std::string& v) {
      o.level = static_cast<int>(ParseInteger("--level", v, 1, 1000000));
    };
    table.withValue["--level-file"] = [&o](const std::string& v) {
      if (v.empty()) throw UsageError("--level-file expects a file");
      o.levelFile = v;
    };
    table.withValue["--script"] = [&o](const std::string& v) {
      if (v.empty()) throw UsageError("--script expects a file");
      o.script = v;
    };
    table.withValue["--seconds"] = [&o](const std::string& v) {
      o.seconds = ParseNumber("--seconds", v);
      if (o.seconds <= 0 || o.seconds > 86400) throw UsageError("--seconds must be above 0 and at most 86400");
    };
    table.withValue["--until"] = [&o](const std::string& v) { o.until = OneOf("--until", v, {"outcome", "panel"}); };
    table.withValue["--seed"] = [&o](const std::string& v) {
      // The upper bound is the largest 32-bit unsigned value, so the cast loses nothing.
      o.seed = static_cast<uint32_t>(ParseInteger("--seed", v, 0, 4294967295LL));
    };
    table.withValue["--date"] = [&o](const std::string& v) {
      if (!ValidDate(v)) throw UsageError("--date expects a date YYYY-MM-DD, got \"" + v + "\"");
      o.date = v;
    };
    table.withValue["--time"] = [&o](const std::string& v) {
      if (!ValidTime(v)) throw UsageError("--time expects a time HH:MM, got \"" + v + "\"");
      o.time = v;
    };
    table.withValue["--query"] = [&o](const std::string& v) {
      if (v.empty()) throw UsageError("--query expects a path such as GameManager.txtLevel.text");
      o.queries.push_back(v);
    };
    table.withValue["--screenshot"] = [&o](const std::string& v) {
      // Split at the first colon, so the file name may contain others: "2.5:start.png" means the
      // time 2.5 and the file "start.png".
      size_t colon = v.find(':');
      if (colon == std::string::npos) throw UsageError("--screenshot expects T:FILE.png, got \"" + v + "\"");
      Screenshot s;
      s.time = ParseNumber("--screenshot", v.substr(0, colon));
      s.file = v.substr(colon + 1);
      if (s.time < 0) throw UsageError("--screenshot time must not be negative");
      // At least one character must stand before ".png". The length test also has to come first,
      // as size() - 4 would wrap around for a shorter name.
      if (s.file.size() < 5 || s.file.substr(s.file.size() - 4) != ".png")
        throw UsageError("--screenshot expects a .png file, got \"" + s.file + "\"");
      o.screenshots.push_back(s);
    };
    ParseOptions(args, first, table, "sim");
    // Tested after all options are read, because they may come in either order. The default scene
    // is chosen here for the same reason, and a scene given by the user is kept.
    if (o.level && !o.levelFile.empty()) throw UsageError("--level and --level-file cannot be used together");
    // A level to play starts in play; otherwise the run starts where the app does.
    if (!o.sceneGiven) o.scene = o.level || !o.levelFile.empty() ? "MainGame" : "MainMenu";
  } else {
    cl.command = CommandLine::Command::Author;
    if (args.size() < 2)
      throw UsageError("author expects a command: verify, solve, sound, fill, fill-keys, save-start, save-end or gather-castle");
    // Refuses unknown names here, so Run in AuthorCommand gets only names from this list.
    cl.author.command =
        OneOf("author", args[1], {"verify", "solve", "sound", "fill", "fill-keys", "save-start", "save-end", "gather-castle"});
    for (size_t i = 2; i < args.size(); ++i) {
      // An option counts only with its own subcommand: --screenshots with solve, or --write with
      // verify, falls through to the unknown option error. The "--screenshots=DIR" form is not
      // split here and ends there too.
      if (args[i] == "--screenshots" && cl.author.command == "verify") {
        if (i + 1 >= args.size() || args[i + 1].empty()) throw UsageError("--screenshots expects a folder");
        cl.author.screenshotsDir = args[++i];
        continue;
      }
      if (args[i] == "--write" && cl.author.command == "solve") {
        cl.author.write = true;
        continue;
      }
      if (args[i].rfind("-", 0) == 0) throw UsageError("unknown option " + args[i] + " for author");
      // Every free word lands in this list, including the pin name of save-start and the output
      // path of sound; those commands check for exactly two entries themselves.
      cl.author.files.push_back(args[i]);
    }
    // verify alone checks every shipped level.
    if (cl.author.files.empty() && cl.author.command != "verify")
      throw UsageError("author " + cl.author.command + " expects at least one file");
  }
  return cl;
}

// "fill", and any text other than the two names tested, gives Fill, so an option that was never
// set can be passed as it is.
AdNetwork::Fill AdFillOf(const std::string& ads) {
  if (ads == "nofill") return AdNetwork::Fill::NoFill;
  if (ads == "slow") return AdNetwork::Fill::Slow;
  return AdNetwork::Fill::Fill;
}

// The first source that applies wins: --data-dir, then XDG_DATA_HOME, then HOME. With
// HOME=/home/me and nothing else set the result is /home/me/.local/share/drovanel. A folder given
// by option is used as it is, with no "drovanel" added.
std::string DataDirectory(const CommonOptions& options) {
  if (!options.dataDir.empty()) return options.dataDir;
  // A relative XDG_DATA_HOME is invalid and ignored, as the XDG rules say.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') return std::string(xdg) + "/drovanel";
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/drovanel";
  // An empty string means that no folder could be worked out, which callers have to handle.
  return {};
}

}  // namespace dv
