#include "platform/engine/TemplateLibrary.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

#include "platform/engine/SceneFileReader.h"

namespace dv {

TemplateLibrary::~TemplateLibrary() = default;

std::string TemplateLibrary::Resolve(const std::string& path) const {
  // Asset paths stay inside the assets folder whatever a data file says.
  if (path.empty()) throw LoadError("empty asset path");
  if (path.front() == '/' || path.find('\\') != std::string::npos)
    throw LoadError(path + ": asset paths are relative to the assets folder");
  std::stringstream parts(path);
  std::string part;
  while (std::getline(parts, part, '/'))
    if (part == "..") throw LoadError(path + ": asset paths may not leave the assets folder");
  return assetsRoot_.empty() ? path : assetsRoot_ + "/" + path;
}

bool TemplateLibrary::Exists(const std::string& path) const {
  try {
    struct stat st {};
    return stat(Resolve(path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
  } catch (const LoadError&) {
    return false;
  }
}

const std::vector<std::unique_ptr<SceneObject>>& TemplateLibrary::LoadFile(const std::string& path) {
  auto found = files_.find(path);
  if (found != files_.end()) return found->second->roots;
  std::string fileName = Resolve(path);
  std::ifstream in(fileName, std::ios::binary);
  if (!in) throw LoadError(path + ": file not found");
  std::stringstream text;
  text << in.rdbuf();
  return LoadText(path, text.str());
}

const std::vector<std::unique_ptr<SceneObject>>& TemplateLibrary::LoadText(const std::string& path,
                                                                           const std::string& text) {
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
  auto& slot = files_[path];
  slot = std::move(file);
  return slot->roots;
}

Template TemplateLibrary::PickRoot(const std::vector<std::unique_ptr<SceneObject>>& roots, const std::string& path,
                                  const std::string& name) {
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
  size_t hash = spec.find('#');
  std::string path = spec.substr(0, hash);
  std::string name = hash == std::string::npos ? std::string() : spec.substr(hash + 1);
  LoadFile(path);
  return PickRoot(files_.find(path)->second->roots, path, name);
}

}  // namespace dv
