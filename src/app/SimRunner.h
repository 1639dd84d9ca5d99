#pragma once
#include <iosfwd>
#include <string>

#include "app/CommandLine.h"
#include "app/SimScript.h"

namespace dv {

// `drovanel sim`: runs a scene headless at fixed 1/60 s frames and prints one
// JSON report of what it observed.
class SimRunner {
 public:
  static constexpr double kFrameSeconds = 1.0 / 60.0;

  SimRunner(SimOptions options, std::string assetsRoot)
      : options_(std::move(options)), assetsRoot_(std::move(assetsRoot)) {}
  // Exit status: 0 the run completed, 2 bad arguments or data (one line on err).
  int Run(std::ostream& out, std::ostream& err);

 private:
  SimOptions options_;
  std::string assetsRoot_;
};

}  // namespace dv
