/*
 * Plays clips through SDL_mixer, with a mixer channel number as the voice handle and -1 for a
 * sound that did not start. Open settles the drivers, starts SDL audio and then the mixer, and
 * logs and returns null if it cannot. Start converts a clip to a stereo chunk on first use and
 * keeps it in a map until the destructor.
 */
#include "platform/audio/SdlAudioBackEnd.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "platform/audio/AudioClip.h"
#include "platform/engine/Log.h"

namespace dv {

namespace {
constexpr int kChannels = 32;
}

bool SdlAudioBackEnd::HasSoundCard(const std::string& devices) {
  // With the error code, a folder that cannot be opened gives an empty range, so the answer is
  // false and nothing is thrown.
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(devices, error))
    if (entry.path().filename().string().rfind("pcmC", 0) == 0) return true;
  return false;
}

std::vector<std::string> SdlAudioBackEnd::DriversWithoutCard(const std::vector<std::string>& compiled) {
  std::vector<std::string> usable;
  for (const std::string& d : compiled)
    if (d != "alsa" && d != "sndio" && d != "disk" && d != "dummy") usable.push_back(d);
  return usable;
}

std::unique_ptr<SdlAudioBackEnd> SdlAudioBackEnd::Open() {
  // A driver the user named is theirs; with a sound card SDL's own order is right.
  bool cardless = !SDL_GetHint(SDL_HINT_AUDIODRIVER) && !HasSoundCard();
  if (cardless) {
    std::vector<std::string> compiled;
    for (int i = 0; i < SDL_GetNumAudioDrivers(); ++i) compiled.emplace_back(SDL_GetAudioDriver(i));
    std::string list;
    for (const std::string& d : DriversWithoutCard(compiled)) list += (list.empty() ? "" : ",") + d;
    if (list.empty()) {
      Log::Info("no sound device (no sound card); playing silently");
      return nullptr;
    }
    // SDL tries a comma-separated list in order, and reads it during the init below, so it must be
    // set first.
    SDL_SetHint(SDL_HINT_AUDIODRIVER, list.c_str());
  }
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    std::string why = cardless ? "no sound card, and no sound server answered" : SDL_GetError();
    Log::Info("no sound device (" + why + "); playing silently");
    return nullptr;
  }
  if (Mix_OpenAudio(AudioClip::kSampleRate, AUDIO_S16SYS, 2, 1024) != 0) {
    Log::Info(std::string("no sound device (") + Mix_GetError() + "); playing silently");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  Mix_AllocateChannels(kChannels);
  return std::unique_ptr<SdlAudioBackEnd>(new SdlAudioBackEnd());
}

SdlAudioBackEnd::~SdlAudioBackEnd() {
  // Playback stops before the chunks go, and the chunks go before the mixer closes.
  Mix_HaltChannel(-1);
  for (auto& [clip, c] : chunks_) Mix_FreeChunk(c.chunk);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlAudioBackEnd::ChunkOf(const AudioClip& clip) {
  auto found = chunks_.find(&clip);
  if (found != chunks_.end()) return found->second.chunk;
  Chunk& c = chunks_[&clip];
  const auto& mono = clip.samples();
  c.frames.resize(mono.size() * 2);
  // Each mono sample fills left and right: {5, 7} becomes {5, 5, 7, 7}.
  for (size_t i = 0; i < mono.size(); ++i) c.frames[2 * i] = c.frames[2 * i + 1] = mono[i];
  // The mixer plays from this memory without copying it, so `frames` must not be resized or freed
  // while the chunk exists.
  c.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(c.frames.data()),
                              static_cast<Uint32>(c.frames.size() * sizeof(int16_t)));
  return c.chunk;
}

int SdlAudioBackEnd::Start(const AudioClip& clip, float volume, bool loop) {
  if (clip.samples().empty()) return -1;
  Mix_Chunk* chunk = ChunkOf(clip);
  if (!chunk) return -1;
  int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
  if (channel < 0) return -1;  // every channel busy: this one is dropped
  // A channel keeps the volume of its previous sound, so each start sets it anew.
  SetVolume(channel, volume);
  return channel;
}

void SdlAudioBackEnd::Stop(int voice) {
  // To the mixer -1 means every channel; without the check, stopping a voice that never started
  // would silence all.
  if (voice >= 0) Mix_HaltChannel(voice);
}

void SdlAudioBackEnd::SetVolume(int voice, float volume) {
  if (voice >= 0) Mix_Volume(voice, static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
}

bool SdlAudioBackEnd::IsPlaying(int voice) const { return voice >= 0 && Mix_Playing(voice) != 0; }

void SdlAudioBackEnd::SetPaused(bool paused) {
  if (paused) Mix_Pause(-1);
  else Mix_Resume(-1);
}

}  // namespace dv
