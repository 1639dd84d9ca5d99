#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Asset.h"

namespace dv {

// A sound as mono 16-bit samples, synthesised once from its file's parameters:
// an effect (layers of tones with pitch slide and envelope) or music (looping note
// patterns on a few tracks).
class AudioClip : public Asset {
 public:
  static constexpr int kSampleRate = 44100;

  // The clip's name: its file name without folder and extension ("acWin").
  const std::string& name() const { return name_; }
  const std::vector<int16_t>& samples() const { return samples_; }
  double duration() const { return static_cast<double>(samples_.size()) / kSampleRate; }
  bool isMusic() const { return music_; }

  // Throws LoadError naming the file and the parameter.
  static std::shared_ptr<AudioClip> FromText(const std::string& text, const std::string& path);
  // A clip made in code (tests, tools).
  static std::shared_ptr<AudioClip> FromSamples(std::string name, std::vector<int16_t> samples, bool music = false);

 private:
  std::string name_;
  std::vector<int16_t> samples_;
  bool music_ = false;
};

}  // namespace dv
