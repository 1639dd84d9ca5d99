#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/FieldTypes.h"
#include "platform/engine/Ref.h"
#include "platform/engine/TypeInfo.h"

namespace dv {

// The one argument a bound call passes: none, or a bool, whole number, number or text.
template <>
struct FieldTraits<MethodArg> : PlainFieldType<MethodArg> {
  std::string Name() const override { return "argument"; }
  void Read(const Json& j, void* v, ReadContext& context) const override;
  Json Write(const void* v) const override;
};

// A call bound in a scene file: a method, by name, of a component on an object,
// with an optional argument (a button that opens a popup with `true`).
struct PersistentCall {
  Ref<SceneObject> target;
  std::string component;
  std::string method;
  MethodArg argument;
  static void Describe(RecordBuilder<PersistentCall>& r) {
    r.Field("target", &PersistentCall::target);
    r.Field("component", &PersistentCall::component);
    r.Field("method", &PersistentCall::method);
    r.Field("argument", &PersistentCall::argument);
  }
};

// Listeners of an event: calls bound by designers in the scene file, and
// functions added in code. Invoke runs the bound calls first, in file order.
class EventList {
 public:
  std::vector<PersistentCall> calls;

  int AddListener(std::function<void()> listener);
  void RemoveListener(int handle);
  void RemoveAllListeners() { listeners_.clear(); }
  void Invoke() const;
  size_t listenerCount() const { return listeners_.size(); }

 private:
  std::vector<std::pair<int, std::function<void()>>> listeners_;
  int nextHandle_ = 1;
};

// In a file, an event list is the list of its bound calls; a call naming a component
// the target lacks, or a method the component does not have, is a load error.
template <>
struct FieldTraits<EventList> : FieldType {
  std::string Name() const override { return "event"; }
  void Read(const Json& j, void* v, ReadContext& context) const override;
  Json Write(const void* v) const override;
  void Copy(void* d, const void* s, const CopyMap& map) const override;
};

}  // namespace dv
