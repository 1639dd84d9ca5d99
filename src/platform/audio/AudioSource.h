#pragma once
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/engine/Component.h"

namespace dv {

class AudioSystem;

// Plays clips from its object: one current clip (Play restarts it) and any number
// of overlapping one-shots. Volume and mute apply to what is already playing.
class AudioSource : public Component {
 public:
  AssetRef<AudioClip> clip;
  float volume = 1;
  bool loop = false;
  bool mute = false;
  bool playOnEnable = false;

  // Plays the current clip from its start.
  void Play();
  void PlayOneShot(const AssetRef<AudioClip>& oneShot, float volumeScale = 1);
  void Stop();
  bool isPlaying() const;

  ~AudioSource() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class AudioSystem;
  AudioSystem& System();
  float EffectiveVolume() const { return mute ? 0.0f : volume; }
  // Keeps the voices' volume in step with the fields; drops finished one-shots.
  void Sync();

  int voice_ = -1;
  std::vector<std::pair<int, float>> oneShots_;  // voice, volume scale
  float applied_ = -1;
  AudioSystem* system_ = nullptr;
};

}  // namespace dv
