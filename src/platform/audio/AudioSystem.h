#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioBackEnd.h"
#include "platform/engine/EngineSystem.h"

namespace dv {

class Engine;
class AudioClip;
class AudioSource;

// One play of a clip, as the headless report and tests see it.
struct AudioPlay {
  double time = 0;      // game seconds
  std::string source;   // the source's object path
  std::string clip;     // the clip's name
  bool muted = false;
  bool oneShot = false;
};

// The sound of one engine: its back end (silent until the app opens a device) and
// its playing sources, whose volume and mute reach their voices once a frame.
class AudioSystem : public EngineSystem {
 public:
  explicit AudioSystem(Engine& engine);
  ~AudioSystem() override;

  // The back end to use from now on (null: silent); `record` keeps a list of plays.
  void UseBackEnd(std::unique_ptr<AudioBackEnd> backEnd, bool record);
  AudioBackEnd& backEnd() { return *backEnd_; }
  const std::vector<AudioPlay>& plays() const { return plays_; }
  // Holds every sound where it is while the app is left, and lets it go on.
  void SetPaused(bool paused) { backEnd_->SetPaused(paused); }

  // Used by AudioSource.
  int Start(const AudioSource& source, const AudioClip& clip, float volume, bool loop, bool oneShot);
  void Add(AudioSource* source);
  void Remove(AudioSource* source);

  void Render() override;

 private:
  Engine& engine_;
  std::unique_ptr<AudioBackEnd> backEnd_;
  std::vector<AudioSource*> sources_;
  std::vector<AudioPlay> plays_;
  bool record_ = true;
};

}  // namespace dv
