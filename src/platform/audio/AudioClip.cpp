/*
 * Turns a clip's authoring text into samples, checking the values before any sound is made.
 * FromText parses the JSON, picks effect or music by its top-level key, has ClipReader build the
 * tone specs, and passes them to a Synthesizer whose output FromSamples wraps in a clip. A bad
 * parameter ends the load with a LoadError, so no partly built clip is returned.
 */
#include "platform/audio/AudioClip.h"

#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/audio/Synthesizer.h"
#include "platform/engine/AuthoringJson.h"
#include "platform/engine/LoadError.h"

namespace dv {

namespace {

using Json = nlohmann::json;

// Caps the length of one track. At the slowest setting, tempo 30 with one step per beat, a step
// lasts 2 seconds, so a track stays within 2048 seconds.
constexpr size_t kMaxSteps = 1024;

// Reads the clip's parameters, each checked against the range it can sound in.
class ClipReader {
 public:
  // Keeps a reference, so the path must outlive the reader.
  explicit ClipReader(const std::string& path) : path_(path) {}

  [[noreturn]] void Fail(const std::string& what) const { throw LoadError(path_ + ": " + what); }

  // A missing key gives the fallback without a range check; both bounds are themselves allowed.
  double Number(const Json& j, const char* key, double min, double max, double fallback) const {
    if (!j.contains(key)) return fallback;
    if (!j[key].is_number()) Fail(std::string(key) + ": expected a number");
    double v = j[key].get<double>();
    if (v < min || v > max) {
      std::ostringstream s;
      s << key << ": " << v << " is outside " << min << ".." << max;
      Fail(s.str());
    }
    return v;
  }

  // Unknown keys are errors, so a misspelt parameter is reported instead of silently leaving its
  // default. Run this before looking up keys: it also establishes that the value is an object.
  void OnlyKeys(const Json& j, std::initializer_list<const char*> keys, const std::string& where) const {
    if (!j.is_object()) Fail(where + ": expected an object");
    for (auto it = j.begin(); it != j.end(); ++it) {
      bool known = false;
      for (const char* k : keys) known |= it.key() == k;
      if (!known) Fail(where + ": unknown parameter " + Quote(it.key()));
    }
  }

  // Tones in a track may not set pitch, slide or sustain, because Music works these out for each
  // note, nor delay, which Music does not use. Those fields keep their ToneSpec defaults here.
  ToneSpec Tone(const Json& j, const std::string& where, bool inTrack) const {
    if (inTrack)
      OnlyKeys(j, {"wave", "volume", "attack", "decay", "noise", "duty", "notes"}, where);
    else
      OnlyKeys(j, {"wave", "pitch", "slide", "attack", "sustain", "decay", "volume", "noise", "duty", "delay"}, where);
    ToneSpec t;
    if (j.contains("wave")) {
      static const std::pair<const char*, ToneSpec::Wave> waves[] = {{"sine", ToneSpec::Wave::Sine},
                                                                     {"square", ToneSpec::Wave::Square},
                                                                     {"triangle", ToneSpec::Wave::Triangle},
                                                                     {"saw", ToneSpec::Wave::Saw},
                                                                     {"noise", ToneSpec::Wave::Noise}};
      bool found = false;
      // A wave that is not a string equals none of the names and ends in the same error as an
      // unknown name.
      for (auto& [name, wave] : waves)
        if (j["wave"] == name) {
          t.wave = wave;
          found = true;
        }
      if (!found) Fail(where + ": wave: expected sine, square, triangle, saw or noise");
    }
    t.pitch = Number(j, "pitch", 20, 12000, t.pitch);
    t.slide = Number(j, "slide", -20000, 20000, t.slide);
    // Attack and decay have a minimum above zero because the synthesizer's envelope divides by
    // both.
    t.attack = Number(j, "attack", 0.001, 5, t.attack);
    t.sustain = Number(j, "sustain", 0, 5, t.sustain);
    t.decay = Number(j, "decay", 0.001, 5, t.decay);
    t.volume = Number(j, "volume", 0, 1, t.volume);
    t.noise = Number(j, "noise", 0, 1, t.noise);
    t.duty = Number(j, "duty", 0.05, 0.95, t.duty);
    t.delay = Number(j, "delay", 0, 5, t.delay);
    return t;
  }

 private:
  const std::string& path_;
};

// Cuts the folders and the last extension only: "sfx/win.big.json" gives "win.big".
std::string StemOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  size_t dot = name.find_last_of('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

}  // namespace

// The samples must already be at kSampleRate, since duration() divides by it.
std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, std::vector<int16_t> samples, bool music) {
  auto clip = std::make_shared<AudioClip>();
  clip->name_ = std::move(name);
  clip->samples_ = std::move(samples);
  clip->music_ = music;
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromText(const std::string& text, const std::string& path) {
  ClipReader r(path);
  Json j = AuthoringJson::Parse(text, path);
  // A new synthesizer for each clip starts its noise from the same seed, so a file's sound does
  // not depend on what was loaded before it.
  Synthesizer synth(kSampleRate);
  // Layers are looked for first; a file with both keys fails in OnlyKeys, because "tracks" is
  // unknown there.
  if (j.is_object() && j.contains("layers")) {
    r.OnlyKeys(j, {"layers"}, "clip");
    if (!j["layers"].is_array() || j["layers"].empty() || j["layers"].size() > 8)
      r.Fail("layers: expected a list of 1 to 8 tones");
    std::vector<ToneSpec> layers;
    for (size_t i = 0; i < j["layers"].size(); ++i)
      layers.push_back(r.Tone(j["layers"][i], "layers[" + std::to_string(i) + "]", false));
    return FromSamples(StemOf(path), synth.Effect(layers));
  }
  if (j.is_object() && j.contains("tracks")) {
    r.OnlyKeys(j, {"tempo", "stepsPerBeat", "tracks"}, "clip");
    double tempo = r.Number(j, "tempo", 30, 300, 120);
    double stepsPerBeat = r.Number(j, "stepsPerBeat", 1, 8, 2);
    if (!j["tracks"].is_array() || j["tracks"].empty() || j["tracks"].size() > 8)
      r.Fail("tracks: expected a list of 1 to 8 tracks");
    std::vector<TrackSpec> tracks;
    for (size_t i = 0; i < j["tracks"].size(); ++i) {
      const Json& tj = j["tracks"][i];
      std::string where = "tracks[" + std::to_string(i) + "]";
      TrackSpec track;
      track.tone = r.Tone(tj, where, true);
      if (!tj.contains("notes") || !tj["notes"].is_string()) r.Fail(where + ": notes: expected a text of notes");
      std::istringstream tokens(tj["notes"].get<std::string>());
      for (std::string token; tokens >> token;) {
        if (token == "|") continue;  // bar lines are for the reader
        // A "-" with no note before it passes this check and sounds as a rest.
        if (token != "-" && token != "." && Synthesizer::NoteFrequency(token) <= 0)
          r.Fail(where + ": notes: " + Quote(token) + " is not a note (C4, F#3, Bb2, - or .)");
        // Tested before the push, so the 1025th step fails. Bar lines were skipped above and do
        // not count.
        if (track.steps.size() == kMaxSteps) r.Fail(where + ": notes: expected 1 to 1024 steps");
        track.steps.push_back(token);
      }
      // Catches a text that is empty or holds only bar lines.
      if (track.steps.empty()) r.Fail(where + ": notes: expected 1 to 1024 steps");
      tracks.push_back(std::move(track));
    }
    // Seconds per step: tempo 120 with 2 steps per beat gives 60 / 120 / 2 = 0.25, or 11025
    // samples.
    return FromSamples(StemOf(path), synth.Music(tracks, 60.0 / tempo / stepsPerBeat), true);
  }
  // Fail never returns, so no return value is needed here. JSON that is not an object also ends up
  // here.
  r.Fail("expected an effect with \"layers\" or music with \"tracks\"");
}

}  // namespace dv
