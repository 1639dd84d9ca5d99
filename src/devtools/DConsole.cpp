/*
 * Shows log lines in an in-game panel and passes them on to the platform log. The static calls go
 * through Append, which needs a live console, and then write to the platform log, which does not.
 * In the other direction, a listener on the platform log hands exceptions to HandleException,
 * which turns them into LogError calls. OnCreate wires the buttons, slider and listener once per
 * surviving instance, and OnUpdate handles the open key and the height of the scrolled text.
 */
#include "devtools/DConsole.h"

#include <cmath>

#include "ads/Config.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/SceneObject.h"
#include "platform/input/InputSystem.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/ButtonWidget.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/SliderWidget.h"
#include "platform/ui/TextWidget.h"

bool DConsole::isExceptionHandlingSetup = false;

namespace {
// Set while the console passes its own exception line on, so the hook does not add it twice.
bool forwardingException = false;
}  // namespace

DV_COMPONENT(DConsole) {
  type.Field("_panel", &DConsole::_panel)
      .Field("_text", &DConsole::_text)
      .Field("_buttonClearConsole", &DConsole::_buttonClearConsole)
      .Field("_buttonClearPrefs", &DConsole::_buttonClearPrefs)
      .Field("_sliderTimeScale", &DConsole::_sliderTimeScale)
      .Field("_textTimeScale", &DConsole::_textTimeScale)
      .Field("_frameRate", &DConsole::_frameRate)
      .Field("_openByKey", &DConsole::_openByKey)
      .Field("_isShow", &DConsole::_isShow)
      .Field("_content", &DConsole::_content)
      .Method("OpenConsole", &DConsole::OpenConsole)
      .Method("ClearConsole", &DConsole::ClearConsole)
      .Method("ChangeTimeScale", &DConsole::ChangeTimeScale);
}

void DConsole::OnCreate() {
  // Checked before the base OnCreate, so that with debugging off this object goes away without
  // being registered as the singleton.
  if (!Config::isDebug) {
    dv::Destroy(&object());
    return;
  }
  SingletonDontDestroy<DConsole>::OnCreate();
  // A second copy stops here and leaves the panel, the text and the time scale display alone.
  if (duplicate_) return;
  if (dv::SceneObject* panel = _panel.Get()) panel->SetActive(false);
  _isShow = false;
  if (dv::TextWidget* text = _text.Get()) text->text.clear();
  if (dv::ButtonWidget* b = _buttonClearConsole.Get()) {
    // Old listeners are dropped first, so one click runs one handler.
    b->onClick.RemoveAllListeners();
    b->onClick.AddListener([this] { ClearConsole(); });
  }
  if (dv::ButtonWidget* b = _buttonClearPrefs.Get()) {
    b->onClick.RemoveAllListeners();
    b->onClick.AddListener([] { dv::Prefs::DeleteAll(); });
  }
  SetupExceptionHandling();
  if (dv::SliderWidget* slider = _sliderTimeScale.Get()) {
    // Set before this console's listener is added, so the starting value does not go through
    // ChangeTimeScale; ShowTimeScale below shows the clock's actual scale instead.
    slider->SetValue(1);
    slider->onValueChanged.RemoveAllListeners();
    slider->onValueChanged.AddListener([this](float value) { ChangeTimeScale(value); });
  }
  ShowTimeScale();
  dv::Time::SetTargetFrameRate(_frameRate);
  Log("DConsole Initialized!");
}

dv::TextWidget* DConsole::console() const { return _text.Get(); }

void DConsole::OnUpdate() {
  if (dv::Input::GetKeyDown(_openByKey)) {
    if (_isShow) {
      if (dv::SceneObject* panel = _panel.Get()) panel->SetActive(false);
      _isShow = false;
    } else {
      OpenConsole();
    }
  }
  // Runs after the key check, so a panel opened in this frame gets its height in the same frame.
  FollowText();
}

void DConsole::OpenConsole() {
  if (dv::SceneObject* panel = _panel.Get()) panel->SetActive(true);
  _isShow = true;
}

void DConsole::ClearConsole() {
  if (dv::TextWidget* text = _text.Get()) text->text.clear();
}

void DConsole::ChangeTimeScale(float value) {
  // Steps of 0.1, ties to the even step; the slider never stops the game.
  float n = std::nearbyint(value * 10.0f);
  float s = n / 10.0f;
  if (s == 0) s = 0.1f;
  dv::Time::SetTimeScale(s);
  ShowTimeScale();
}

void DConsole::ShowTimeScale() {
  if (dv::TextWidget* text = _textTimeScale.Get()) text->text = dv::TextOf(dv::Time::timeScale());
}

// The scroll view's content grows with the log; at the bottom, the view stays on the newest line.
void DConsole::FollowText() {
  dv::RectLayout* content = _content.Get();
  dv::TextWidget* text = _text.Get();
  // While the panel is hidden the height is left as it was; it catches up once _isShow is set.
  if (!content || !text || !_isShow) return;
  // Cleared text counts as zero height without asking the layout, so the content shrinks at once.
  float height = text->text.empty() ? 0 : text->laidOutHeight();
  if (content->sizeDelta.y != height) content->sizeDelta.y = height;
}

void DConsole::SetupExceptionHandling() {
  // The flag is static because the listener belongs to the process-wide log, not to one console.
  // The lambda captures no instance for the same reason: it must stay valid after a console is
  // destroyed.
  if (isExceptionHandlingSetup) return;
  isExceptionHandlingSetup = true;
  dv::Log::AddMessageListener([](const std::string& message, const std::string& origin, dv::LogType type) {
    HandleException(message, origin, type);
  });
}

void DConsole::HandleException(const std::string& condition, const std::string& stackTrace, dv::LogType type) {
  // Only exceptions pass. LogError below writes to the platform log as Error, which comes back to
  // this listener and is dropped here; letting Error through would make the two call each other
  // without end.
  if (type != dv::LogType::Exception || forwardingException) return;
  LogError(condition + "\n" + stackTrace);
}

// ---------------------------------------------------------------- the static calls

void DConsole::Append(const std::string& line, bool open) {
  // With no live console the line is dropped from the panel only; the callers still write it to
  // the platform log.
  DConsole* console = Existing();
  if (!console) return;
  if (dv::TextWidget* text = console->_text.Get()) text->text += line;
  if (open) console->OpenConsole();
}

void DConsole::Forward(dv::LogType type, const std::string& text, const dv::SceneObject* context) {
  // Without a context object the origin is an empty string.
  dv::Log::Write(type, text, context ? context->Path() : std::string());
}

void DConsole::Log(const std::string& message, const dv::SceneObject* context) {
  if (!Config::isDebug) return;
  Append(message + "\n", false);
  Forward(dv::LogType::Info, message, context);
}

void DConsole::LogError(const std::string& message, const dv::SceneObject* context) {
  if (!Config::isDebug) return;
  Append("<color=#ff0000>" + message + "</color>\n", true);
  Forward(dv::LogType::Error, message, context);
}

void DConsole::LogWarning(const std::string& message, const dv::SceneObject* context) {
  if (!Config::isDebug) return;
  Append("<color=orange>" + message + "</color>\n", true);
  Forward(dv::LogType::Warning, message, context);
}

void DConsole::LogException(const std::exception& e) {
  if (!Config::isDebug) return;
  Append(std::string("<color=#ff0000>") + e.what() + "</color>\n", true);
  // The flag must be up during the call below, since that is when the listener would see this
  // exception and log it again as an error.
  forwardingException = true;
  dv::Log::Exception(e.what());
  forwardingException = false;
}

void DConsole::LogFormatted(dv::LogType type, const std::string& format, const std::vector<std::string>& args) {
  if (!Config::isDebug) return;
  // Errors and warnings show their format as written; the platform log gets the filled-in text.
  if (type == dv::LogType::Error) Append("<color=#ff0000>" + format + "</color>\n", true);
  else if (type == dv::LogType::Warning) Append("<color=orange>" + format + "</color>\n", true);
  // With the format "{0} left" and the argument 3, an Info call shows the filled-in text in both
  // places, while an Error call shows "{0} left" in the panel and the filled-in text in the
  // platform log.
  std::string text = dv::FormatText(format, args);
  if (type == dv::LogType::Info) Append(text + "\n", false);
  dv::Log::Write(type, text);
}
