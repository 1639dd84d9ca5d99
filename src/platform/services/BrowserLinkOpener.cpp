#include "platform/engine/Log.h"
#include "platform/services/LinkOpener.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace dv {

bool BrowserLinkOpener::Open(const std::string& url) {
  if (!IsOpenable(url)) {
    Log::Warning("not a link that can be opened: " + url);
    return false;
  }
#ifdef __EMSCRIPTEN__
  // The link is handed over as a string value, never as script text. A tab opened
  // without an opener cannot report back, so a blocked one goes unnoticed.
  EM_ASM({ window.open(UTF8ToString($0), '_blank', 'noopener'); }, url.c_str());
  Log::Info("open link " + url);
  return true;
#else
  Log::Warning("cannot open " + url + ": no browser around the game");
  return false;
#endif
}

}  // namespace dv
