/*
 * Imitates playback by comparing each voice's end time with the clock. A handle is an index into
 * the voice table, and a slot is free again once its voice has ended or been stopped.
 */
#include "platform/audio/SilentAudioBackEnd.h"

#include <limits>

#include "platform/audio/AudioClip.h"
#include "platform/engine/Clock.h"

namespace dv {

int SilentAudioBackEnd::Start(const AudioClip& clip, float, bool loop) {
  double now = clock_.unscaledTime();
  // A one-second clip started at 10 ends at 11; an empty clip has already ended.
  Voice v{loop ? std::numeric_limits<double>::infinity() : now + clip.duration(), false};
  // Reuse a finished slot so a long run does not grow the table.
  for (size_t i = 0; i < voices_.size(); ++i)
    if (!IsPlaying(static_cast<int>(i))) {
      voices_[i] = v;
      return static_cast<int>(i);
    }
  voices_.push_back(v);
  return static_cast<int>(voices_.size() - 1);
}

void SilentAudioBackEnd::Stop(int voice) {
  if (voice >= 0 && voice < static_cast<int>(voices_.size())) voices_[voice].stopped = true;
}

bool SilentAudioBackEnd::IsPlaying(int voice) const {
  if (voice < 0 || voice >= static_cast<int>(voices_.size())) return false;
  const Voice& v = voices_[voice];
  // Unscaled time is used here as in Start, so the game's time scale does not stretch a voice.
  return !v.stopped && clock_.unscaledTime() < v.end;
}

}  // namespace dv
