/*
 * Loads the console template and instantiates it in the engine, turning a LoadError into returned
 * text instead of letting it escape.
 */
#include "app/DeveloperTools.h"

#include "platform/engine/Engine.h"
#include "platform/engine/LoadError.h"
#include "platform/engine/TemplateLibrary.h"

namespace dv {

std::string DeveloperTools::Place(Engine& engine) {
  try {
    engine.Instantiate(engine.templates().LoadTemplate(kTemplate));
  } catch (const LoadError& e) {
    return e.what();
  }
  return {};
}

}  // namespace dv
