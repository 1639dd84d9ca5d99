#include "platform/audio/Synthesizer.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>

namespace dv {

namespace {
constexpr double kTwoPi = 2 * std::numbers::pi;

// One sine period in a table, read with linear interpolation: clips are synthesised
// when they load, at start-up, and std::sin per sample was most of that time. The
// error (below 2e-5) is far under what 16-bit samples can hold.
class SineTable {
 public:
  static constexpr int kSize = 4096;
  SineTable() {
    for (int i = 0; i <= kSize; ++i) values_[i] = std::sin(kTwoPi * i / kSize);
  }
  // phase in [0, 1)
  double operator()(double phase) const {
    double x = phase * kSize;
    int i = static_cast<int>(x);
    double f = x - i;
    return values_[i] + (values_[i + 1] - values_[i]) * f;
  }

 private:
  double values_[kSize + 1];
};

const SineTable& Sine() {
  static const SineTable table;
  return table;
}

// A soft clip close to tanh (within 0.02), monotonic, and exactly ±1 beyond ±3.
float SoftClip(float x) {
  if (x >= 3) return 1;
  if (x <= -3) return -1;
  float x2 = x * x;
  return x * (27 + x2) / (27 + 9 * x2);
}
}  // namespace

float Synthesizer::Noise() {
  // xorshift: cheap, and the same clip always sounds the same.
  noiseState_ ^= noiseState_ << 13;
  noiseState_ ^= noiseState_ >> 17;
  noiseState_ ^= noiseState_ << 5;
  return static_cast<float>(noiseState_ / 2147483648.0 - 1.0);
}

void Synthesizer::AddTone(std::vector<float>& mix, const ToneSpec& tone, size_t start, size_t maxLength) {
  const double length = tone.attack + tone.sustain + tone.decay;
  size_t count = std::min(static_cast<size_t>(length * rate_), maxLength);
  if (mix.size() < start + count) mix.resize(start + count, 0.0f);
  double phase = 0;
  const SineTable& sine = Sine();
  const double step = 1.0 / rate_;
  for (size_t i = 0; i < count; ++i) {
    double t = static_cast<double>(i) * step;
    double envelope = t < tone.attack                  ? t / tone.attack
                      : t < tone.attack + tone.sustain ? 1.0
                                                       : std::max(0.0, 1.0 - (t - tone.attack - tone.sustain) / tone.decay);
    double freq = std::max(20.0, tone.pitch + tone.slide * t);
    phase += freq * step;
    phase -= std::floor(phase);
    double wave = 0;
    switch (tone.wave) {
      case ToneSpec::Wave::Sine: wave = sine(phase); break;
      // Zero-mean at any duty, so narrow pulses do not push the mix off centre.
      case ToneSpec::Wave::Square: wave = phase < tone.duty ? 1.6 * (1 - tone.duty) : -1.6 * tone.duty; break;
      case ToneSpec::Wave::Triangle: wave = phase < 0.5 ? 4 * phase - 1 : 3 - 4 * phase; break;
      case ToneSpec::Wave::Saw: wave = 2 * phase - 1; break;
      case ToneSpec::Wave::Noise: wave = Noise(); break;
    }
    if (tone.noise > 0) wave = wave * (1 - tone.noise) + Noise() * tone.noise;
    mix[start + i] += static_cast<float>(wave * envelope * tone.volume);
  }
}

std::vector<int16_t> Synthesizer::ToSamples(const std::vector<float>& mix) {
  std::vector<int16_t> out(mix.size());
  for (size_t i = 0; i < mix.size(); ++i) {
    // Soft clipping keeps stacked layers from cracking.
    float v = SoftClip(mix[i]);
    out[i] = static_cast<int16_t>(std::lround(v * 32000.0f));
  }
  return out;
}

std::vector<int16_t> Synthesizer::Effect(const std::vector<ToneSpec>& layers) {
  std::vector<float> mix;
  for (const ToneSpec& tone : layers)
    AddTone(mix, tone, static_cast<size_t>(tone.delay * rate_), static_cast<size_t>(-1));
  return ToSamples(mix);
}

std::vector<int16_t> Synthesizer::Music(const std::vector<TrackSpec>& tracks, double stepSeconds) {
  size_t steps = 0;
  for (const TrackSpec& t : tracks) steps = std::max(steps, t.steps.size());
  const size_t stepSamples = static_cast<size_t>(stepSeconds * rate_);
  const size_t loop = steps * stepSamples;
  std::vector<float> mix(loop, 0.0f);
  for (const TrackSpec& track : tracks) {
    for (size_t i = 0; i < track.steps.size(); ++i) {
      double freq = NoteFrequency(track.steps[i]);
      if (freq <= 0) continue;
      size_t held = 1;
      while (i + held < track.steps.size() && track.steps[i + held] == "-") ++held;
      ToneSpec note = track.tone;
      note.pitch = freq;
      note.slide = 0;
      note.sustain = std::max(0.0, held * stepSeconds - note.attack - note.decay * 0.5);
      // A note may ring into the next bar but never past the loop's end.
      AddTone(mix, note, i * stepSamples, loop - i * stepSamples);
    }
  }
  mix.resize(loop);
  return ToSamples(mix);
}

double Synthesizer::NoteFrequency(const std::string& token) {
  if (token.size() < 2 || token.size() > 3) return 0;
  static const int semitones[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
  char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(token[0])));
  if (letter < 'A' || letter > 'G') return 0;
  int semitone = semitones[letter - 'A'];
  size_t at = 1;
  if (token[at] == '#') {
    ++semitone;
    ++at;
  } else if (token[at] == 'b') {
    --semitone;
    ++at;
  }
  if (at + 1 != token.size() || !std::isdigit(static_cast<unsigned char>(token[at]))) return 0;
  int octave = token[at] - '0';
  int midi = (octave + 1) * 12 + semitone;
  return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

}  // namespace dv
