#pragma once

namespace dv {

class AudioClip;

// Where sounds go: the sound device, or nowhere (headless runs and tests).
class AudioBackEnd {
 public:
  virtual ~AudioBackEnd() = default;
  // Starts a voice; returns its handle, or -1 when it cannot play.
  virtual int Start(const AudioClip& clip, float volume, bool loop) = 0;
  virtual void Stop(int voice) = 0;
  virtual void SetVolume(int voice, float volume) = 0;
  virtual bool IsPlaying(int voice) const = 0;
  // Holds every voice where it is (the app was left), or lets them go on.
  virtual void SetPaused(bool paused) {}
};

}  // namespace dv
