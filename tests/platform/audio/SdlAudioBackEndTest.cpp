/*
 * Checks how the SDL back end looks for a sound card, using a made-up device folder, and which
 * drivers it leaves over when there is none.
 */
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "platform/audio/SdlAudioBackEnd.h"

namespace dv {
namespace {

TEST(SdlAudioBackEndTest, ASoundCardIsAPlaybackDeviceInTheSoundDeviceFolder) {
  // mkdtemp replaces the six X's in place, so the path has to be a writable string and is read
  // back from it afterwards.
  std::string pattern = std::filesystem::temp_directory_path() / "snd.XXXXXX";
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  std::filesystem::path dir = pattern;
  EXPECT_FALSE(SdlAudioBackEnd::HasSoundCard(dir / "missing"));
  EXPECT_FALSE(SdlAudioBackEnd::HasSoundCard(dir));
  std::ofstream(dir / "timer");
  std::ofstream(dir / "controlC0");  // a card's mixer alone plays nothing
  EXPECT_FALSE(SdlAudioBackEnd::HasSoundCard(dir));
  // ALSA names its PCM devices by card and device number, with a final "p" for playback.
  std::ofstream(dir / "pcmC0D0p");
  EXPECT_TRUE(SdlAudioBackEnd::HasSoundCard(dir));
  std::filesystem::remove_all(dir);
}

TEST(SdlAudioBackEndTest, WithoutACardNeitherAlsaNorTheSilentDriversAreTried) {
  // The remaining drivers keep the order they were given in.
  EXPECT_EQ(SdlAudioBackEnd::DriversWithoutCard({"pulseaudio", "alsa", "sndio", "pipewire", "dsp", "disk", "dummy"}),
            (std::vector<std::string>{"pulseaudio", "pipewire", "dsp"}));
  EXPECT_TRUE(SdlAudioBackEnd::DriversWithoutCard({"alsa", "dummy"}).empty());
}

}  // namespace
}  // namespace dv
