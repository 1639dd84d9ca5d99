/*
 * Runs the listeners of an event and moves its bound calls between JSON, memory and copied trees.
 * Bound calls hold names, so Receiver looks up the component and method on the target both when a
 * list is read, to reject a bad file, and again on each Invoke, since the target may have gone by
 * then. Functions added in code stay out of files and copies.
 */
#include "platform/engine/EventList.h"

#include <climits>
#include <variant>

#include "platform/engine/Engine.h"
#include "platform/engine/TypeRegistry.h"

namespace dv {

namespace {

// The component of the call's type on the target (or one derived from it), or null.
Component* Receiver(const PersistentCall& call, const MethodInfo** method) {
  SceneObject* target = call.target.Get();
  const TypeInfo* type = TypeRegistry::Instance().Find(call.component);
  if (!target || !type) return nullptr;
  for (const auto& c : target->components())
    if (c->typeInfo() && c->typeInfo()->IsA(*type)) {
      *method = c->typeInfo()->FindMethod(call.method);
      // The first component of a fitting type decides: if its type lacks the method, later
      // components are not tried.
      return *method ? c.get() : nullptr;
    }
  return nullptr;
}

}  // namespace

int EventList::AddListener(std::function<void()> listener) {
  // Handles count up from 1 and are not reused after a removal, so an old handle cannot remove a
  // newer listener.
  listeners_.emplace_back(nextHandle_, std::move(listener));
  return nextHandle_++;
}

void EventList::RemoveListener(int handle) {
  std::erase_if(listeners_, [handle](const auto& l) { return l.first == handle; });
}

void EventList::Invoke() const {
  // Copies, so that a listener may change the list while it runs.
  auto bound = calls;
  // A listener removed during this run is still called in it; one added waits for the next Invoke.
  auto listeners = listeners_;
  for (const PersistentCall& call : bound) {
    const MethodInfo* method = nullptr;
    Component* c = Receiver(call, &method);
    if (!c) {
      Log::Warning("event call " + call.component + "." + call.method + ": its target is gone");
      continue;
    }
    // Going through Engine::Invoke logs an exception from a bound call, so the calls after it
    // still run. An object without an engine is skipped silently.
    if (Engine* e = c->object().engine())
      e->Invoke(*c, call.method.c_str(), [&] { method->call(*c, call.argument); });
  }
  for (auto& [handle, listener] : listeners)
    if (listener) listener();
}

void FieldTraits<MethodArg>::Read(const Json& j, void* v, ReadContext&) const {
  auto& arg = *static_cast<MethodArg*>(v);
  // The JSON kind picks the stored type: 3 becomes an int, 3.0 a float, and 3000000000 throws
  // because it does not fit an int.
  if (j.is_null()) arg = std::monostate{};
  else if (j.is_boolean()) arg = j.get<bool>();
  else if (j.is_number_integer() || j.is_number_unsigned()) arg = static_cast<int>(ReadInteger(j, INT32_MIN, INT32_MAX));
  else if (j.is_number_float()) arg = ReadFloat(j);
  else if (j.is_string()) arg = j.get<std::string>();
  else throw FieldError("expected true, false, a number or a text, got " + JsonKind(j));
}

Json FieldTraits<MethodArg>::Write(const void* v) const {
  return std::visit(
      [](const auto& a) -> Json {
        if constexpr (std::is_same_v<std::decay_t<decltype(a)>, std::monostate>) return nullptr;
        else return a;
      },
      *static_cast<const MethodArg*>(v));
}

void FieldTraits<EventList>::Read(const Json& j, void* v, ReadContext& context) const {
  auto& list = *static_cast<EventList*>(v);
  FieldTypeOf<std::vector<PersistentCall>>().Read(j, &list.calls, context);
  // Receiver searches the target's components, so these must already exist when the event field is
  // read. The index in the message counts from 0.
  for (size_t i = 0; i < list.calls.size(); ++i) {
    const PersistentCall& call = list.calls[i];
    std::string at = "[" + std::to_string(i) + "]: ";
    const TypeInfo* type = TypeRegistry::Instance().Find(call.component);
    if (!type) throw FieldError(at + "unknown component type \"" + call.component + "\"");
    if (!type->FindMethod(call.method))
      throw FieldError(at + call.component + " has no method \"" + call.method + "\" to call");
    const MethodInfo* method = nullptr;
    if (!call.target) throw FieldError(at + "needs a target object");
    if (!Receiver(call, &method))
      throw FieldError(at + "object " + call.target->name() + " has no " + call.component);
  }
}

Json FieldTraits<EventList>::Write(const void* v) const {
  return FieldTypeOf<std::vector<PersistentCall>>().Write(&static_cast<const EventList*>(v)->calls);
}

// Listeners already added to the destination are left alone.
void FieldTraits<EventList>::Copy(void* d, const void* s, const CopyMap& map) const {
  // Bound calls copy with their targets remapped; code listeners belong to the original.
  FieldTypeOf<std::vector<PersistentCall>>().Copy(&static_cast<EventList*>(d)->calls,
                                                  &static_cast<const EventList*>(s)->calls, map);
}

}  // namespace dv
