#pragma once

namespace dv {

// The browser keeps the data folder in memory and copies it to its persistent
// storage only when asked. Flush asks after each save; a flush asked for while
// one runs follows it, so the last save always reaches the storage.
// Elsewhere it does nothing: files are written through.
class BrowserStorage {
 public:
  static void Flush();
};

}  // namespace dv
