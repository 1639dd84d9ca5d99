#pragma once
#include <exception>
#include <string>
#include <vector>

#include "ads/Singleton.h"
#include "platform/engine/Log.h"
#include "platform/engine/Ref.h"
#include "platform/engine/TextFormat.h"
#include "platform/input/Key.h"

namespace dv {
class ButtonWidget;
class RectLayout;
class SliderWidget;
class TextWidget;
}  // namespace dv

// The developers' log window. Its static calls write coloured lines into the panel
// (errors and warnings open it) and pass them on to the platform log; unhandled
// exceptions reach it through the log's message callback. With Config::isDebug off
// there is no console and every call does nothing. One instance lives for the run.
class DConsole : public SingletonDontDestroy<DConsole> {
 public:
  dv::Ref<dv::SceneObject> _panel;
  dv::Ref<dv::TextWidget> _text;
  dv::Ref<dv::ButtonWidget> _buttonClearConsole;
  dv::Ref<dv::ButtonWidget> _buttonClearPrefs;
  dv::Ref<dv::SliderWidget> _sliderTimeScale;
  dv::Ref<dv::TextWidget> _textTimeScale;
  int _frameRate = -1;
  dv::Key _openByKey = dv::Key::Escape;
  bool _isShow = false;
  // The scroll view's content, kept as tall as the log (none: the text stays as laid out).
  dv::Ref<dv::RectLayout> _content;
  static bool isExceptionHandlingSetup;

  dv::TextWidget* console() const;

  static void Log(const std::string& message) { Log(message, nullptr); }
  static void Log(const std::string& message, const dv::SceneObject* context);
  template <class... Args>
  static void LogFormat(const std::string& format, const Args&... args) {
    LogFormatted(dv::LogType::Info, format, {dv::TextOf(args)...});
  }
  static void LogError(const std::string& message) { LogError(message, nullptr); }
  static void LogError(const std::string& message, const dv::SceneObject* context);
  template <class... Args>
  static void LogErrorFormat(const std::string& format, const Args&... args) {
    LogFormatted(dv::LogType::Error, format, {dv::TextOf(args)...});
  }
  static void LogException(const std::exception& e);
  static void LogWarning(const std::string& message) { LogWarning(message, nullptr); }
  static void LogWarning(const std::string& message, const dv::SceneObject* context);
  template <class... Args>
  static void LogWarningFormat(const std::string& format, const Args&... args) {
    LogFormatted(dv::LogType::Warning, format, {dv::TextOf(args)...});
  }

  void OpenConsole();
  void ClearConsole();
  void ChangeTimeScale(float value);
  static void HandleException(const std::string& condition, const std::string& stackTrace, dv::LogType type);

  void OnCreate() override;
  void OnUpdate() override;

 private:
  static void LogFormatted(dv::LogType type, const std::string& format, const std::vector<std::string>& args);
  // Adds a line to the live console's text; opens the panel when asked.
  static void Append(const std::string& line, bool open);
  static void Forward(dv::LogType type, const std::string& text, const dv::SceneObject* context);
  static void SetupExceptionHandling();
  void ShowTimeScale();
  void FollowText();
};
