/*
 * Loads the JSON scenes, skeletons and sounds of the source asset folder through a real engine, so
 * a file that no longer parses fails here under its own path. Each test lists one folder, insists
 * that the list is not empty, and then loads file by file. Sounds are also checked for loudness
 * and length.
 */
#include <gtest/gtest.h>

#include <dirent.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/anim/SkeletonData.h"
#include "platform/audio/AudioClip.h"
#include "platform/engine/Engine.h"
#include "platform/engine/TemplateLibrary.h"

namespace dv {
namespace {

// A folder that cannot be opened gives an empty list, which the callers' size checks turn into a
// failure. The length test keeps substr from starting before the name does.
std::vector<std::string> JsonFilesIn(const std::string& folder) {
  std::vector<std::string> names;
  if (DIR* dir = opendir((std::string(DROVANEL_SOURCE_ASSETS) + "/" + folder).c_str())) {
    while (dirent* e = readdir(dir)) {
      std::string n = e->d_name;
      if (n.size() > 5 && n.substr(n.size() - 5) == ".json") names.push_back(folder + "/" + n);
    }
    closedir(dir);
  }
  // readdir promises no order, so sorting keeps runs comparable.
  std::sort(names.begin(), names.end());
  return names;
}

TEST(ShippedAssetsTest, EverySceneLoads) {
  Engine engine({DROVANEL_SOURCE_ASSETS, 1});
  auto scenes = JsonFilesIn("scenes");
  EXPECT_FALSE(scenes.empty());
  for (const std::string& path : scenes) EXPECT_NO_THROW(engine.templates().LoadFile(path)) << path;
}

TEST(ShippedAssetsTest, EverySkeletonLoads) {
  Engine engine({DROVANEL_SOURCE_ASSETS, 1});
  auto skeletons = JsonFilesIn("anim");
  EXPECT_FALSE(skeletons.empty());
  for (const std::string& path : skeletons) EXPECT_NO_THROW(engine.assets().Load<SkeletonData>(path)) << path;
}

TEST(ShippedAssetsTest, EverySoundLoadsAndIsAudible) {
  Engine engine({DROVANEL_SOURCE_ASSETS, 1});
  auto clips = JsonFilesIn("audio");
  EXPECT_GE(clips.size(), 24u);
  for (const std::string& path : clips) {
    AssetRef<AudioClip> clip;
    // An ASSERT, because the lines below dereference the clip.
    ASSERT_NO_THROW(clip = engine.assets().Load<AudioClip>(path)) << path;
    int loudest = 0;
    // Widened to int first: a sample of -32768 becomes 32768, which int16_t cannot hold.
    for (int16_t s : clip->samples()) loudest = std::max(loudest, std::abs(static_cast<int>(s)));
    EXPECT_GT(loudest, 3000) << path;
    if (clip->isMusic())
      EXPECT_GE(clip->duration(), 8.0) << path;
    else
      EXPECT_LE(clip->duration(), 2.0) << path;
  }
}

}  // namespace
}  // namespace dv
