#include "app/AuthorCommand.h"

#include <fstream>
#include <ostream>
#include <sstream>

#include "platform/engine/Engine.h"
#include "platform/engine/TemplateLibrary.h"

namespace dv {

int AuthorCommand::Run(std::ostream& out, std::ostream& err) {
  if (options_.command == "verify") return Verify(out, err);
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

}  // namespace dv
