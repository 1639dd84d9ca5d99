/*
 * Checks sound playback without a sound card, by the list of plays that AudioSystem records, and
 * checks the clips themselves by their samples and load errors. AudioSource starts and stops
 * clips, and its plays end by engine time, so tests step frames instead of waiting. Clips are
 * described in JSON as either effect layers or music tracks and turned into samples by synthesis.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/Synthesizer.h"
#include "platform/engine/AssetLibrary.h"
#include "platform/engine/TemplateLibrary.h"

namespace dv::test {
namespace {

TEST(AudioTest, TheSilentBackEndRecordsEveryPlayAndMarksMutedOnes) {
  TestEngine t;
  const auto& roots = t.engine.templates().LoadText("sound.json", R"({ "objects": [
    { "name": "SoundManager", "components": [ { "type": "AudioSource", "clip": "audio/tune.json", "loop": true } ] } ] })");
  SceneObject* manager = t.engine.Instantiate(*roots.front());
  auto* source = manager->GetComponent<AudioSource>();
  auto blip = t.engine.assets().Load<AudioClip>("audio/blip.json");
  t.Frames(3);
  source->PlayOneShot(blip);
  source->PlayOneShot(blip);
  source->Play();
  source->mute = true;
  source->PlayOneShot(blip);

  const auto& plays = t.engine.Extension<AudioSystem>().plays();
  // Asserted before the indexing below. Four also means that the source did not start its own clip
  // when the template was instantiated.
  ASSERT_EQ(plays.size(), 4u);
  EXPECT_EQ(plays[0].clip, "blip");
  EXPECT_EQ(plays[0].source, "SoundManager");
  EXPECT_TRUE(plays[0].oneShot && plays[1].oneShot);
  // Muting marks only the plays started after it; the earlier records keep the state they were
  // made with.
  EXPECT_FALSE(plays[0].muted);
  EXPECT_EQ(plays[2].clip, "tune");
  EXPECT_FALSE(plays[2].oneShot);
  EXPECT_TRUE(plays[3].muted);
  EXPECT_NEAR(plays[0].time, 3.0 / 60, 1e-9);
}

TEST(AudioTest, APlayEndsWithItsClipUnlessItLoops) {
  TestEngine t;
  auto* source = t.engine.CreateObject("S")->AddComponent<AudioSource>();
  source->clip = t.engine.assets().Load<AudioClip>("audio/blip.json");  // 0.2 s
  source->Play();
  EXPECT_TRUE(source->isPlaying());
  // 13 frames are about 0.217 s, just past the clip's 0.2 s.
  t.Frames(13);
  EXPECT_FALSE(source->isPlaying());
  source->loop = true;
  source->Play();
  // About 1.67 s, or more than eight lengths of the clip, so only looping can keep it playing.
  t.Frames(100);
  EXPECT_TRUE(source->isPlaying());
  source->Stop();
  EXPECT_FALSE(source->isPlaying());
}

TEST(AudioTest, ClipsAreSynthesisedToTheirLength) {
  TestEngine t;
  auto blip = t.engine.assets().Load<AudioClip>("audio/blip.json");
  EXPECT_NEAR(blip->duration(), 0.2, 1e-3);
  EXPECT_FALSE(blip->isMusic());
  auto tune = t.engine.assets().Load<AudioClip>("audio/tune.json");
  EXPECT_NEAR(tune->duration(), 8 * 0.25, 1e-3);  // eight steps of an eighth at 120 bpm
  EXPECT_TRUE(tune->isMusic());
  int16_t loudest = 0;
  // Takes absolute values, so a peak in the negative half of the wave counts as well.
  for (int16_t s : blip->samples()) loudest = std::max<int16_t>(loudest, static_cast<int16_t>(std::abs(s)));
  EXPECT_GT(loudest, 8000);  // audible
  EXPECT_NEAR(Synthesizer::NoteFrequency("A4"), 440.0, 1e-9);
  // Nine semitones below A4: 440 / 2^(9/12) is about 261.63. Flats and sharps for the same key
  // agree, and a frequency of 0 marks a name that is no note.
  EXPECT_NEAR(Synthesizer::NoteFrequency("C4"), 261.63, 0.01);
  EXPECT_NEAR(Synthesizer::NoteFrequency("Bb2"), Synthesizer::NoteFrequency("A#2"), 1e-9);
  EXPECT_EQ(Synthesizer::NoteFrequency("H2"), 0);
}

// Each message leads with the file, then the layer or track by its index from 0 where there is
// one, then the parameter.
TEST(AudioTest, ClipsWithParametersOutOfRangeAreLoadErrors) {
  struct Case {
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {R"({ "layers": [ { "pitch": 50000 } ] })", "x.json: pitch: 50000 is outside 20..12000"},
      {R"({ "layers": [ { "wave": "organ" } ] })", "x.json: layers[0]: wave: expected sine, square"},
      {R"({ "layers": [ { "loudness": 1 } ] })", "x.json: layers[0]: unknown parameter \"loudness\""},
      {R"({ "layers": [] })", "x.json: layers: expected a list of 1 to 8 tones"},
      {R"({ "tracks": [ { "notes": "C4 Q9" } ] })", "x.json: tracks[0]: notes: \"Q9\" is not a note"},
      {R"({ "tempo": 900, "tracks": [ { "notes": "C4" } ] })", "x.json: tempo: 900 is outside 30..300"},
      {R"({ "volume": 1 })", "x.json: expected an effect with \"layers\" or music with \"tracks\""},
      {R"({ "layers": )", "x.json: malformed JSON"},
  };
  for (const Case& c : cases) {
    try {
      AudioClip::FromText(c.text, "x.json");
      ADD_FAILURE() << c.text;
    } catch (const LoadError& e) {
      // Only the beginning is compared, so a message may go on, for example with further wave
      // names or the parser's own details.
      EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
    }
  }
}

}  // namespace
}  // namespace dv::test
