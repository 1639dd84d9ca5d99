#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioBackEnd.h"

struct Mix_Chunk;

namespace dv {

// The sound device through SDL_mixer. Each clip becomes one stereo chunk the
// first time it plays; voices are mixer channels.
class SdlAudioBackEnd : public AudioBackEnd {
 public:
  // Null when no device can be opened.
  static std::unique_ptr<SdlAudioBackEnd> Open();
  // A playback device of a sound card is in `devices` (the kernel's sound device folder).
  static bool HasSoundCard(const std::string& devices = "/dev/snd");
  // Of SDL's drivers, those worth trying on a machine without a sound card. ALSA, and
  // sndio that goes through it, can only fail there, and ALSA writes its failures to
  // standard error; the file and null drivers would hide that nothing can be heard.
  static std::vector<std::string> DriversWithoutCard(const std::vector<std::string>& compiled);
  ~SdlAudioBackEnd() override;

  int Start(const AudioClip& clip, float volume, bool loop) override;
  void Stop(int voice) override;
  void SetVolume(int voice, float volume) override;
  bool IsPlaying(int voice) const override;
  void SetPaused(bool paused) override;

 private:
  SdlAudioBackEnd() = default;
  Mix_Chunk* ChunkOf(const AudioClip& clip);

  struct Chunk {
    std::vector<int16_t> frames;
    Mix_Chunk* chunk = nullptr;
  };
  std::map<const AudioClip*, Chunk> chunks_;
};

}  // namespace dv
