/*
 * Turns files into prototype trees and caches them by path. LoadFile answers from the cache or
 * passes the text to LoadText, which parses and stores it; LoadTemplate then picks one root out of
 * the result. The library owns the prototypes, so the returned references and pointers last until
 * Clear or until LoadText parses the same path again.
 */
#include "platform/engine/TemplateLibrary.h"

#include <algorithm>

#include "platform/engine/SceneFileReader.h"

namespace dv {

TemplateLibrary::~TemplateLibrary() = default;

const std::vector<std::unique_ptr<SceneObject>>& TemplateLibrary::LoadFile(const std::string& path) {
  auto found = files_.find(path);
  if (found != files_.end()) return found->second->roots;
  return LoadText(path, assets_.ReadText(path));
}

const std::vector<std::unique_ptr<SceneObject>>& TemplateLibrary::LoadText(const std::string& path,
                                                                           const std::string& text) {
  // loading_ holds the paths whose parse has not finished. A path met again while still on it
  // would recurse without end, so it throws. Each way out of the parse, by return or exception,
  // takes its path off again.
  if (std::find(loading_.begin(), loading_.end(), path) != loading_.end())
    throw LoadError(path + ": includes itself as a template");
  loading_.push_back(path);
  std::unique_ptr<File> file;
  try {
    file = std::make_unique<File>();
    file->roots = SceneFileReader(*this, path).Read(text);
  } catch (...) {
    loading_.pop_back();
    throw;
  }
  loading_.pop_back();
  // Stored only after a full parse: a failed one leaves the cache as it was, and LoadFile will try
  // an uncached path again.
  auto& slot = files_[path];
  slot = std::move(file);
  return slot->roots;
}

Template TemplateLibrary::PickRoot(const std::vector<std::unique_ptr<SceneObject>>& roots, const std::string& path,
                                  const std::string& name) {
  // Without a name the file must hold exactly one root; none or several is an error. With a name,
  // the first match wins.
  if (name.empty()) {
    if (roots.size() != 1)
      throw LoadError(path + ": holds " + std::to_string(roots.size()) +
                      " root objects; name one as " + path + "#Name");
    return Template(roots.front().get(), path);
  }
  for (const auto& root : roots)
    if (root->name() == name) return Template(root.get(), path + "#" + name);
  throw LoadError(path + ": has no root object named \"" + name + "\"");
}

Template TemplateLibrary::LoadTemplate(const std::string& spec) {
  // "ui/panel.json#Button" splits into "ui/panel.json" and "Button". Without '#', substr up to
  // npos keeps the whole text as the path.
  size_t hash = spec.find('#');
  std::string path = spec.substr(0, hash);
  std::string name = hash == std::string::npos ? std::string() : spec.substr(hash + 1);
  LoadFile(path);
  return PickRoot(files_.find(path)->second->roots, path, name);
}

}  // namespace dv
