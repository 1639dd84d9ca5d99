/*
 * Resolves a stored call by component type and method name on its target object and runs it
 * through the engine with the event's value.
 */
#include "platform/ui/ValueEvent.h"

#include "platform/engine/Engine.h"
#include "platform/engine/TypeRegistry.h"

namespace dv {

bool InvokeBoundCall(const PersistentCall& call, const MethodArg& argument) {
  SceneObject* target = call.target.Get();
  const TypeInfo* type = TypeRegistry::Instance().Find(call.component);
  if (target && type)
    for (const auto& c : target->components())
      if (c->typeInfo() && c->typeInfo()->IsA(*type)) {
        const MethodInfo* method = c->typeInfo()->FindMethod(call.method);
        if (!method) break;
        Component* receiver = c.get();
        if (Engine* e = target->engine()) e->Invoke(*receiver, call.method.c_str(), [&] { method->call(*receiver, argument); });
        return true;
      }
  Log::Warning("event call " + call.component + "." + call.method + ": its target is gone");
  return false;
}

}  // namespace dv
