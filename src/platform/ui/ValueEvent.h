#pragma once
#include <functional>
#include <utility>
#include <vector>

#include "platform/engine/EventList.h"
#include "platform/engine/TypeInfo.h"

namespace dv {

// Calls a bound method with an argument; false when its target or component is gone.
bool InvokeBoundCall(const PersistentCall& call, const MethodArg& argument);

// An event that carries a value (a slider's float, a toggle's bool): calls bound in
// the scene file receive it as their method's argument, code listeners as theirs.
template <class T>
class ValueEvent {
 public:
  std::vector<PersistentCall> calls;

  int AddListener(std::function<void(T)> listener) {
    listeners_.emplace_back(nextHandle_, std::move(listener));
    return nextHandle_++;
  }
  void RemoveListener(int handle) {
    std::erase_if(listeners_, [handle](const auto& l) { return l.first == handle; });
  }
  void RemoveAllListeners() { listeners_.clear(); }
  size_t listenerCount() const { return listeners_.size(); }

  void Invoke(T value) const {
    // Copies, so that a listener may change the list while it runs.
    auto bound = calls;
    auto listeners = listeners_;
    for (const PersistentCall& call : bound) InvokeBoundCall(call, MethodArg(value));
    for (auto& [handle, listener] : listeners)
      if (listener) listener(value);
  }

 private:
  std::vector<std::pair<int, std::function<void(T)>>> listeners_;
  int nextHandle_ = 1;
};

// Read and checked exactly as an event list's bound calls.
template <class T>
struct FieldTraits<ValueEvent<T>> : FieldType {
  std::string Name() const override { return "value event"; }
  void Read(const Json& j, void* v, ReadContext& context) const override {
    EventList list;
    FieldTypeOf<EventList>().Read(j, &list, context);
    static_cast<ValueEvent<T>*>(v)->calls = std::move(list.calls);
  }
  Json Write(const void* v) const override {
    return FieldTypeOf<std::vector<PersistentCall>>().Write(&static_cast<const ValueEvent<T>*>(v)->calls);
  }
  void Copy(void* d, const void* s, const CopyMap& map) const override {
    FieldTypeOf<std::vector<PersistentCall>>().Copy(&static_cast<ValueEvent<T>*>(d)->calls,
                                                    &static_cast<const ValueEvent<T>*>(s)->calls, map);
  }
};

}  // namespace dv
