#include "app/AuthorCommand.h"

#include <fstream>
#include <ostream>
#include <sstream>

#include "platform/audio/AudioClip.h"
#include "platform/engine/AssetLibrary.h"
#include "platform/engine/Engine.h"
#include "platform/engine/TemplateLibrary.h"

namespace dv {

int AuthorCommand::Run(std::ostream& out, std::ostream& err) {
  if (options_.command == "verify") return Verify(out, err);
  if (options_.command == "sound") return Sound(out, err);
  err << "drovanel: unknown author command " << options_.command << "\n";
  return 2;
}

int AuthorCommand::Verify(std::ostream& out, std::ostream& err) {
  Engine engine({assetsRoot_, 1});
  int failures = 0;
  std::string prefix = assetsRoot_ + "/";
  for (const std::string& file : options_.files) {
    // Files inside the assets folder load by their asset path, so their own template references resolve.
    std::string assetPath = file;
    if (assetPath.rfind(prefix, 0) == 0) assetPath = assetPath.substr(prefix.size());
    else if (assetPath.rfind("assets/", 0) == 0) assetPath = assetPath.substr(7);
    try {
      if (engine.templates().Exists(assetPath)) {
        engine.templates().LoadFile(assetPath);
      } else {
        std::ifstream in(file, std::ios::binary);
        if (!in) throw LoadError(file + ": file not found");
        std::stringstream text;
        text << in.rdbuf();
        engine.templates().LoadText(file, text.str());
      }
      out << "ok " << file << "\n";
    } catch (const LoadError& e) {
      err << e.what() << "\n";
      ++failures;
    }
  }
  return failures ? 2 : 0;
}

int AuthorCommand::Sound(std::ostream& out, std::ostream& err) {
  if (options_.files.size() != 2) {
    err << "drovanel: author sound expects a clip and a .wav file\n";
    return 2;
  }
  Engine engine({assetsRoot_, 1});
  std::string clipPath = options_.files[0];
  if (clipPath.rfind("assets/", 0) == 0) clipPath = clipPath.substr(7);
  AssetRef<AudioClip> clip;
  try {
    clip = engine.assets().Load<AudioClip>(clipPath);
  } catch (const LoadError& e) {
    err << e.what() << "\n";
    return 2;
  }
  std::ofstream wav(options_.files[1], std::ios::binary);
  auto put32 = [&](uint32_t v) { wav.write(reinterpret_cast<const char*>(&v), 4); };
  auto put16 = [&](uint16_t v) { wav.write(reinterpret_cast<const char*>(&v), 2); };
  const auto& samples = clip->samples();
  uint32_t bytes = static_cast<uint32_t>(samples.size() * 2);
  wav.write("RIFF", 4);
  put32(36 + bytes);
  wav.write("WAVEfmt ", 8);
  put32(16);
  put16(1);  // PCM
  put16(1);  // mono
  put32(AudioClip::kSampleRate);
  put32(AudioClip::kSampleRate * 2);
  put16(2);
  put16(16);
  wav.write("data", 4);
  put32(bytes);
  wav.write(reinterpret_cast<const char*>(samples.data()), bytes);
  if (!wav) {
    err << "drovanel: " << options_.files[1] << ": cannot be written\n";
    return 2;
  }
  out << clip->name() << ": " << clip->duration() << " s\n";
  return 0;
}

}  // namespace dv
