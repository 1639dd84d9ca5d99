/*
 * Collects component types and static holders first and describes them later. Add and AddHolder
 * only store the describe functions and clear built_; the next lookup runs BuildAll, which fills
 * in whatever is still pending. Each record sits behind its own unique_ptr, so pointers to it stay
 * valid as the maps grow.
 */
#include "platform/engine/TypeRegistry.h"

#include <stdexcept>

#include "platform/engine/Object.h"

namespace dv {

TypeRegistry& TypeRegistry::Instance() {
  // Created on the first call, so registrations during static initialisation find it ready
  // whatever order the files initialise in.
  static TypeRegistry registry;
  return registry;
}

void TypeRegistry::Add(std::string name, std::type_index type, std::function<std::unique_ptr<Component>()> create,
                       uint32_t hooks, Describe describe) {
  auto entry = std::make_unique<Entry>();
  entry->info.name = name;
  entry->info.type = type;
  entry->info.create = std::move(create);
  entry->info.hooks = hooks;
  entry->describe = std::move(describe);
  // byType_ owns the entry; byName_ only points to it.
  byName_[name] = entry.get();
  byType_[type] = std::move(entry);
  built_ = false;
}

void TypeRegistry::AddHolder(std::string name, std::function<void(StaticHolderInfo&)> describe) {
  auto info = std::make_unique<StaticHolderInfo>();
  info->name = name;
  pendingHolders_.emplace_back(info.get(), std::move(describe));
  holders_[name] = std::move(info);
  built_ = false;
}

// A describe function may call Build for its base, so a base is finished before the type that
// needs it, whichever the map reaches first. State 1 marks a build in progress: coming back to
// such a type means its bases form a loop. State 2 makes further calls return at once.
const TypeInfo& TypeRegistry::Build(std::type_index type) {
  auto it = byType_.find(type);
  if (it == byType_.end())
    throw std::logic_error("component base type " + DemangledName(type.name()) +
                           " is not registered");
  Entry& e = *it->second;
  if (e.state == 1) throw std::logic_error("component type " + e.info.name + " derives from itself");
  if (e.state == 0) {
    e.state = 1;
    if (e.describe) e.describe(e.info);
    e.state = 2;
  }
  return e.info;
}

void TypeRegistry::BuildAll() {
  if (built_) return;
  // Set before the work, so a lookup made by a describe function does not start the whole pass
  // again.
  built_ = true;
  for (auto& [type, entry] : byType_) Build(type);
  for (auto& [info, describe] : pendingHolders_) describe(*info);
  // Emptied so that a pass caused by a later registration does not describe the same holders
  // twice.
  pendingHolders_.clear();
}

const TypeInfo* TypeRegistry::Find(std::string_view name) {
  BuildAll();
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : &it->second->info;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) {
  BuildAll();
  auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : &it->second->info;
}

const StaticHolderInfo* TypeRegistry::FindHolder(std::string_view name) {
  BuildAll();
  auto it = holders_.find(name);
  return it == holders_.end() ? nullptr : it->second.get();
}

std::vector<const TypeInfo*> TypeRegistry::All() {
  BuildAll();
  std::vector<const TypeInfo*> all;
  // The map is sorted, so the types come out in name order.
  for (auto& [name, entry] : byName_) all.push_back(&entry->info);
  return all;
}

}  // namespace dv
