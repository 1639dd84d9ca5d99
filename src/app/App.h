#pragma once
#include <iosfwd>
#include <string>
#include <vector>

namespace dv {

// Runs the command line. Exit status: 0 done, 1 internal failure, 2 bad arguments or data.
int RunCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                   const std::string& executable = {});
// The assets folder: $DROVANEL_ASSETS, next to the executable, or the source tree's.
std::string FindAssetsRoot(const std::string& executable);

}  // namespace dv
