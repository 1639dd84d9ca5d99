/*
 * Connects the engine's audio sources to one replaceable back end. Sources add themselves and
 * start voices through Start, and Render passes their volume changes on. The source pointers are
 * not owned, so a source must remove itself before it dies.
 */
#include "platform/audio/AudioSystem.h"

#include <algorithm>

#include "platform/audio/AudioSource.h"
#include "platform/audio/SilentAudioBackEnd.h"
#include "platform/engine/Engine.h"

namespace dv {

AudioSystem::AudioSystem(Engine& engine)
    : engine_(engine), backEnd_(std::make_unique<SilentAudioBackEnd>(engine.clock())) {}

AudioSystem::~AudioSystem() {
  // Sources may outlive the system; clearing the pointer keeps their destructors from calling
  // Remove on it.
  for (AudioSource* s : sources_) s->system_ = nullptr;
}

void AudioSystem::UseBackEnd(std::unique_ptr<AudioBackEnd> backEnd, bool record) {
  // Voices of the old back end are gone with it.
  for (AudioSource* s : sources_) s->Stop();
  backEnd_ = backEnd ? std::move(backEnd) : std::make_unique<SilentAudioBackEnd>(engine_.clock());
  record_ = record;
}

int AudioSystem::Start(const AudioSource& source, const AudioClip& clip, float volume, bool loop, bool oneShot) {
  // Recorded before the back end answers, so a play it refuses is listed too.
  if (record_) plays_.push_back({engine_.clock().time(), source.object().Path(), clip.name(), source.mute, oneShot});
  return backEnd_->Start(clip, volume, loop);
}

void AudioSystem::Add(AudioSource* source) {
  if (std::find(sources_.begin(), sources_.end(), source) == sources_.end()) sources_.push_back(source);
}

void AudioSystem::Remove(AudioSource* source) { std::erase(sources_, source); }

void AudioSystem::Render() {
  for (AudioSource* s : sources_) s->Sync();
}

}  // namespace dv
