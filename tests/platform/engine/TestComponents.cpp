/*
 * Registers the fields and methods of the test components under the names that template text uses,
 * and holds the hook log that Recorders write to.
 */
#include "TestComponents.h"

#include "platform/engine/Reflection.h"

namespace dv::test {

std::vector<std::string>& HookLog() {
  // Built on the first call and kept for the whole run, so entries carry over from one test to the
  // next until a test clears them.
  static std::vector<std::string> log;
  return log;
}

DV_COMPONENT(Recorder) {
  type.Field("label", &Recorder::label);
  type.Field("throwOnUpdate", &Recorder::throwOnUpdate);
}

DV_COMPONENT(Linker) {
  type.Field("target", &Linker::target);
  type.Field("recorder", &Linker::recorder);
  type.Field("trTarget", &Linker::trTarget);
  type.Field("lstTargets", &Linker::lstTargets);
  type.Field("count", &Linker::count);
  type.Field("speed", &Linker::speed);
  type.Field("flag", &Linker::flag);
  type.Field("text", &Linker::text);
  type.Field("mode", &Linker::mode);
  type.Field("point", &Linker::point);
  type.Field("place", &Linker::place);
  type.Field("tint", &Linker::tint);
  type.Field("color", &Linker::color);
  type.Field("bonus", &Linker::bonus);
  type.Field("bonuses", &Linker::bonuses);
  type.Field("numbers", &Linker::numbers);
  type.Field("gInstantiate", &Linker::gInstantiate);
  type.Field("note", &Linker::note);
  type.Method("Poke", &Linker::Poke);
  type.Method("AddCount", &Linker::AddCount);
}

}  // namespace dv::test
