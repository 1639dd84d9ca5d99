/*
 * Starts, stops and adjusts the voices of one object through the engine's AudioSystem. A source
 * registers itself the first time it needs the system, and from then on the system calls Sync on
 * it at every Render, until OnDisable or the destructor removes it. Voices are plain handles from
 * the current back end, with -1 meaning none.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioSystem.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Reflection.h"

namespace dv {

// Registers on first use, so Play also works before OnEnable has run.
AudioSystem& AudioSource::System() {
  if (!system_) {
    system_ = &object().engine()->Extension<AudioSystem>();
    system_->Add(this);
  }
  return *system_;
}

void AudioSource::Play() {
  if (!object().engine()) return;
  AudioSystem& sys = System();
  // The old voice is stopped while its handle is still known; one-shots play on.
  if (voice_ >= 0) sys.backEnd().Stop(voice_);
  voice_ = clip ? sys.Start(*this, *clip, EffectiveVolume(), loop, false) : -1;
  applied_ = EffectiveVolume();
}

void AudioSource::PlayOneShot(const AssetRef<AudioClip>& oneShot, float volumeScale) {
  if (!oneShot || !object().engine()) return;
  AudioSystem& sys = System();
  int voice = sys.Start(*this, *oneShot, EffectiveVolume() * volumeScale, false, true);
  // A one-shot that could not start is not kept. The scale is stored so that Sync can reapply it:
  // volume 0.5 with scale 0.4 plays at 0.2.
  if (voice >= 0) oneShots_.emplace_back(voice, volumeScale);
}

void AudioSource::Stop() {
  if (!system_) return;
  if (voice_ >= 0) system_->backEnd().Stop(voice_);
  for (auto& [voice, scale] : oneShots_) system_->backEnd().Stop(voice);
  voice_ = -1;
  oneShots_.clear();
}

bool AudioSource::isPlaying() const { return system_ && voice_ >= 0 && system_->backEnd().IsPlaying(voice_); }

// Needs system_ to be set, which holds for the registered sources that Render visits.
void AudioSource::Sync() {
  AudioBackEnd& out = system_->backEnd();
  std::erase_if(oneShots_, [&](const auto& v) { return !out.IsPlaying(v.first); });
  float effective = EffectiveVolume();
  if (effective == applied_) return;
  applied_ = effective;
  if (voice_ >= 0) out.SetVolume(voice_, effective);
  for (auto& [voice, scale] : oneShots_) out.SetVolume(voice, effective * scale);
}

AudioSource::~AudioSource() {
  if (system_) system_->Remove(this);
}

void AudioSource::OnEnable() {
  System();
  if (playOnEnable) Play();
}

// Stop reaches the back end through system_, so the pointer is cleared last. The next OnEnable
// registers again.
void AudioSource::OnDisable() {
  Stop();
  if (system_) system_->Remove(this);
  system_ = nullptr;
}

DV_COMPONENT(AudioSource) {
  type.Field("clip", &AudioSource::clip);
  type.Field("volume", &AudioSource::volume);
  type.Field("loop", &AudioSource::loop);
  type.Field("mute", &AudioSource::mute);
  type.Field("playOnEnable", &AudioSource::playOnEnable);
  type.Method("Play", &AudioSource::Play);
  type.Method("Stop", &AudioSource::Stop);
}

}  // namespace dv
