#pragma once
#include <SDL.h>

#include <iosfwd>
#include <functional>
#include <memory>
#include <string>

#include "app/CommandLine.h"
#include "app/DataFolder.h"
#include "platform/engine/Log.h"

namespace dv {

class Engine;
class FocusPause;
class SdlWindowBackend;
class StateLine;

// One run of the game in a window: opened by Start, advanced one pass of the game
// loop at a time by Frame, closed by its destructor. The desktop calls Frame in a
// loop of its own; the browser calls it from its frame callback, so everything the
// loop needs lives here and not on a stack.
class PlaySession {
 public:
  // Null when the run cannot start; `status` then says how the command ends.
  static std::unique_ptr<PlaySession> Start(const PlayOptions& options, const std::string& assetsRoot,
                                            std::ostream& err, int& status);
  ~PlaySession();
  PlaySession(const PlaySession&) = delete;
  PlaySession& operator=(const PlaySession&) = delete;

  // One pass: events, a frame, the state line. False when the run ends.
  bool Frame();
  // The frame rate the game wants, for a loop that paces itself.
  int targetFrameRate() const;
  // Called after every save that reached the store's file.
  void OnSaved(std::function<void()> listener);

 private:
  PlaySession(const PlayOptions& options, std::ostream& err);
  bool Open(const std::string& assetsRoot, int& status);

  PlayOptions options_;
  std::ostream& err_;
  ScopedLogListener echo_;
  DataFolder::Opened data_;
  std::unique_ptr<SdlWindowBackend> window_;
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<StateLine> state_;
  std::unique_ptr<FocusPause> focus_;
  bool playing_ = false;  // the start scene loaded: the end of the run saves
  Uint64 last_ = 0;
};

}  // namespace dv
