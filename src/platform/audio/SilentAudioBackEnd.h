#pragma once
#include <vector>

#include "platform/audio/AudioBackEnd.h"

namespace dv {

class Clock;

// No device: voices only keep time, so a source knows whether it is still playing.
class SilentAudioBackEnd : public AudioBackEnd {
 public:
  explicit SilentAudioBackEnd(const Clock& clock) : clock_(clock) {}
  int Start(const AudioClip& clip, float volume, bool loop) override;
  void Stop(int voice) override;
  void SetVolume(int, float) override {}
  bool IsPlaying(int voice) const override;

 private:
  struct Voice {
    double end = 0;  // unscaled time; infinite for loops
    bool stopped = true;
  };
  const Clock& clock_;
  std::vector<Voice> voices_;
};

}  // namespace dv
