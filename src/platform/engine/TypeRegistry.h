#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/engine/TypeInfo.h"

namespace dv {

// The one table of component types, their fields and methods. Types register at
// static initialisation (next to their class, with DV_COMPONENT); the tables are
// built on first use, so a type may name a base registered in another file.
class TypeRegistry {
 public:
  static TypeRegistry& Instance();

  const TypeInfo* Find(std::string_view name);
  const TypeInfo* Find(std::type_index type);
  const StaticHolderInfo* FindHolder(std::string_view name);
  std::vector<const TypeInfo*> All();
  // Registered component types, abstract ones included.
  size_t typeCount() const { return byType_.size(); }

  using Describe = std::function<void(TypeInfo&)>;
  void Add(std::string name, std::type_index type, std::function<std::unique_ptr<Component>()> create,
           uint32_t hooks, Describe describe);
  void AddHolder(std::string name, std::function<void(StaticHolderInfo&)> describe);
  // Builds a type's table now (used by Base<T>() while another type builds).
  const TypeInfo& Build(std::type_index type);

 private:
  struct Entry {
    TypeInfo info;
    Describe describe;
    int state = 0;  // 0 pending, 1 building, 2 built
  };
  void BuildAll();

  std::map<std::type_index, std::unique_ptr<Entry>> byType_;
  std::map<std::string, Entry*, std::less<>> byName_;
  std::map<std::string, std::unique_ptr<StaticHolderInfo>, std::less<>> holders_;
  std::vector<std::pair<StaticHolderInfo*, std::function<void(StaticHolderInfo&)>>> pendingHolders_;
  bool built_ = false;
};

}  // namespace dv
