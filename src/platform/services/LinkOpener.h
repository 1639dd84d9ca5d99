#pragma once
#include <string>
#include <vector>

namespace dv {

// Opens links the way the desktop does. The link travels as one argument to the
// opener, never through a shell, so no text in it can run a command.
class LinkOpener {
 public:
  virtual ~LinkOpener() = default;
  // False when the link is not a web or store link, or the opener cannot start.
  virtual bool Open(const std::string& url) = 0;
  // Web and store links only; a designer's typo must not start a local program.
  static bool IsOpenable(const std::string& url);
};

// Each link starts the desktop's opener (xdg-open), which hands the link over and
// exits. Finished openers are reaped at the next link and when this opener goes, so
// none stays behind as a zombie; the app's other children are left alone.
class DesktopLinkOpener : public LinkOpener {
 public:
  ~DesktopLinkOpener() override;
  bool Open(const std::string& url) override;
};

// In a browser page: each link opens in a new tab, cut off from the game's page.
class BrowserLinkOpener : public LinkOpener {
 public:
  bool Open(const std::string& url) override;
};

// Headless runs: remembers the links instead of opening them.
class RecordingLinkOpener : public LinkOpener {
 public:
  bool Open(const std::string& url) override;
  const std::vector<std::string>& opened() const { return opened_; }

 private:
  std::vector<std::string> opened_;
};

}  // namespace dv
