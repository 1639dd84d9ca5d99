#pragma once
#include <memory>
#include <type_traits>

#include "platform/engine/Component.h"
#include "platform/engine/FieldTypes.h"
#include "platform/engine/TypeInfo.h"
#include "platform/engine/TypeRegistry.h"

namespace dv {

// Describes one component type: its fields (by the names scene files use) and the
// methods that buttons and animation events may call by name.
template <class T>
class ComponentTypeBuilder {
 public:
  explicit ComponentTypeBuilder(TypeInfo& info) : info_(info) {}

  template <class M, class C>
  ComponentTypeBuilder& Field(const char* name, M C::*member) {
    static_assert(std::is_base_of_v<C, T>);
    info_.fields.push_back({name, &FieldTypeOf<M>(), [member](void* o) -> void* {
                              return &(static_cast<T*>(static_cast<Component*>(o))->*member);
                            }});
    return *this;
  }

  // Takes over the fields and methods of a registered base type.
  template <class B>
  ComponentTypeBuilder& Base() {
    static_assert(std::is_base_of_v<B, T>);
    const TypeInfo& base = TypeRegistry::Instance().Build(typeid(B));
    info_.bases.push_back(&base);
    info_.fields.insert(info_.fields.end(), base.fields.begin(), base.fields.end());
    info_.methods.insert(info_.methods.end(), base.methods.begin(), base.methods.end());
    if (!info_.validate) info_.validate = base.validate;
    return *this;
  }

  // A check the loader runs on each component of this type after reading its fields;
  // it throws FieldError to reject the values. A later call replaces a base's check.
  template <class C>
  ComponentTypeBuilder& Validate(void (C::*fn)() const) {
    static_assert(std::is_base_of_v<C, T>);
    info_.validate = [fn](const Component& c) { (static_cast<const T&>(c).*fn)(); };
    return *this;
  }

  template <class C>
  ComponentTypeBuilder& Method(const char* name, void (C::*fn)()) {
    return Add(name, [fn](Component& c, const MethodArg&) { (Self(c).*fn)(); });
  }
  template <class C>
  ComponentTypeBuilder& Method(const char* name, void (C::*fn)(int)) {
    return Add(name, [fn](Component& c, const MethodArg& a) { (Self(c).*fn)(ArgAs<int>(a)); });
  }
  template <class C>
  ComponentTypeBuilder& Method(const char* name, void (C::*fn)(float)) {
    return Add(name, [fn](Component& c, const MethodArg& a) { (Self(c).*fn)(ArgAs<float>(a)); });
  }
  template <class C>
  ComponentTypeBuilder& Method(const char* name, void (C::*fn)(bool)) {
    return Add(name, [fn](Component& c, const MethodArg& a) { (Self(c).*fn)(ArgAs<bool>(a)); });
  }
  template <class C>
  ComponentTypeBuilder& Method(const char* name, void (C::*fn)(const std::string&)) {
    return Add(name, [fn](Component& c, const MethodArg& a) { (Self(c).*fn)(ArgAs<std::string>(a)); });
  }

 private:
  static T& Self(Component& c) { return static_cast<T&>(c); }
  // A missing or differently typed argument reads as the type's default.
  template <class A>
  static A ArgAs(const MethodArg& a) {
    if (auto* v = std::get_if<A>(&a)) return *v;
    if constexpr (std::is_arithmetic_v<A>) {
      if (auto* i = std::get_if<int>(&a)) return static_cast<A>(*i);
      if (auto* f = std::get_if<float>(&a)) return static_cast<A>(*f);
      if (auto* b = std::get_if<bool>(&a)) return static_cast<A>(*b);
    }
    return A{};
  }
  ComponentTypeBuilder& Add(const char* name, std::function<void(Component&, const MethodArg&)> call) {
    for (auto& m : info_.methods)
      if (m.name == name) {
        m.call = std::move(call);  // an override replaces the base's entry
        return *this;
      }
    info_.methods.push_back({name, std::move(call)});
    return *this;
  }
  TypeInfo& info_;
};

template <class T>
struct ComponentRegistrar {
  ComponentRegistrar(const char* name, void (*describe)(ComponentTypeBuilder<T>&)) {
    std::function<std::unique_ptr<Component>()> create;
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
      create = [] { return std::make_unique<T>(); };
    TypeRegistry::Instance().Add(name, typeid(T), std::move(create), Component::HooksOf<T>(),
                                 [describe](TypeInfo& info) {
                                   ComponentTypeBuilder<T> builder(info);
                                   describe(builder);
                                 });
  }
};

class StaticHolderBuilder {
 public:
  explicit StaticHolderBuilder(StaticHolderInfo& info) : info_(info) {}
  template <class M>
  StaticHolderBuilder& Field(const char* name, M* address) {
    info_.fields.push_back({name, &FieldTypeOf<M>(), [address](void*) -> void* { return address; }});
    return *this;
  }

 private:
  StaticHolderInfo& info_;
};

struct StaticHolderRegistrar {
  StaticHolderRegistrar(const char* name, void (*describe)(StaticHolderBuilder&)) {
    TypeRegistry::Instance().AddHolder(name, [describe](StaticHolderInfo& info) {
      StaticHolderBuilder builder(info);
      describe(builder);
    });
  }
};

}  // namespace dv

// Registers a component type, next to its class (in its .cpp):
//   DV_COMPONENT(StickBarrier) { type.Field("moveSpeed", &StickBarrier::moveSpeed); }
#define DV_COMPONENT(T)                                                                  \
  static void DvDescribe_##T(::dv::ComponentTypeBuilder<T>& type);                       \
  [[maybe_unused]] static const ::dv::ComponentRegistrar<T> dvRegistrar_##T(#T, &DvDescribe_##T); \
  static void DvDescribe_##T([[maybe_unused]] ::dv::ComponentTypeBuilder<T>& type)

// Registers the statics of a holder class for queries:
//   DV_STATIC_HOLDER(Utils) { holder.Field("currentCoin", &Utils::currentCoin); }
#define DV_STATIC_HOLDER(H)                                                                  \
  static void DvDescribeHolder_##H(::dv::StaticHolderBuilder& holder);                       \
  [[maybe_unused]] static const ::dv::StaticHolderRegistrar dvHolder_##H(#H, &DvDescribeHolder_##H); \
  static void DvDescribeHolder_##H([[maybe_unused]] ::dv::StaticHolderBuilder& holder)
