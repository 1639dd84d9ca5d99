#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace dv {

// One tone of an effect: a wave whose pitch slides, shaped by attack, sustain and decay.
struct ToneSpec {
  enum class Wave { Sine, Square, Triangle, Saw, Noise };
  Wave wave = Wave::Square;
  double pitch = 440;   // Hz at the start
  double slide = 0;     // Hz per second
  double attack = 0.005, sustain = 0.05, decay = 0.1;  // seconds
  double volume = 0.5;  // 0..1
  double noise = 0;     // share of white noise, 0..1
  double duty = 0.5;    // square waves: share of the period spent high
  double delay = 0;     // seconds of silence before the tone
};

// A looping pattern: one token per step ("C4", "F#3", "Bb2"; "-" holds the last note, "." rests).
struct TrackSpec {
  ToneSpec tone;  // wave, volume, attack and decay of every note
  std::vector<std::string> steps;
};

// Renders tones and patterns to mono 16-bit samples at a fixed rate.
class Synthesizer {
 public:
  explicit Synthesizer(int sampleRate, uint32_t seed = 1) : rate_(sampleRate), noiseState_(seed | 1u) {}

  std::vector<int16_t> Effect(const std::vector<ToneSpec>& layers);
  // `stepSeconds` is the length of one token; the result is exactly one loop long.
  std::vector<int16_t> Music(const std::vector<TrackSpec>& tracks, double stepSeconds);
  // Hz of a note token, or 0 when the token is not a note.
  static double NoteFrequency(const std::string& token);

 private:
  // Adds one tone into `mix` starting at sample `start`, at most `maxLength` samples long.
  void AddTone(std::vector<float>& mix, const ToneSpec& tone, size_t start, size_t maxLength);
  float Noise();
  static std::vector<int16_t> ToSamples(const std::vector<float>& mix);

  int rate_;
  uint32_t noiseState_;
};

}  // namespace dv
