#include "platform/prefs/BrowserStorage.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace dv {

void BrowserStorage::Flush() {
#ifdef __EMSCRIPTEN__
  // The page's script (web/pre.js) owns the mount and the state of the flush.
  EM_ASM({
    if (Module.drovanelFlush) Module.drovanelFlush();
  });
#endif
}

}  // namespace dv
