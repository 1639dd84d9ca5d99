/*
 * Ties a piece of art to its world scale and pivot, and reads and writes it as a scene field. Both
 * Load and Read get their art from ArtLibrary; on a failure Load logs and returns an empty sprite,
 * while Read throws a FieldError.
 */
#include "platform/render/Sprite.h"

#include "platform/engine/Log.h"

namespace dv {

const std::string& Sprite::path() const {
  static const std::string none;
  return art_ ? art_->path : none;
}

Vector2 Sprite::size() const {
  if (!art_ || pixelsPerUnit <= 0) return {};
  // Art 200 pixels wide at 100 pixels per unit is 2 units wide.
  return {artSize_.x / pixelsPerUnit, artSize_.y / pixelsPerUnit};
}

Sprite Sprite::Load(const std::string& path, float pixelsPerUnit) {
  std::string error;
  auto art = ArtLibrary::Load(path, error);
  if (!art) {
    Log::Error(error);
    return {};
  }
  Sprite s(std::move(art));
  s.pixelsPerUnit = pixelsPerUnit;
  return s;
}

void FieldTraits<Sprite>::Read(const Json& j, void* v, ReadContext&) const {
  auto& sprite = *static_cast<Sprite*>(v);
  if (j.is_null()) {
    sprite = Sprite();
    return;
  }
  std::string path;
  float ppu = 100;
  Vector2 pivot{0.5f, 0.5f};
  if (j.is_string()) {
    path = j.get<std::string>();
  } else if (j.is_object()) {
    for (auto it = j.begin(); it != j.end(); ++it) {
      if (it.key() == "art") path = ReadString(*it);
      else if (it.key() == "pixelsPerUnit") ppu = static_cast<float>(ReadNumber(*it));
      else if (it.key() == "pivot") pivot = ReadVector2(*it);
      else throw FieldError("unknown entry \"" + it.key() + "\" of a sprite (art, pixelsPerUnit, pivot)");
    }
    if (path.empty()) throw FieldError("a sprite needs \"art\", the path of its art file");
    if (ppu <= 0) throw FieldError("pixelsPerUnit must be above 0");
  } else {
    throw FieldError("expected an art path or { \"art\": PATH, ... }, got " + JsonKind(j));
  }
  std::string error;
  auto art = ArtLibrary::Load(path, error);
  if (!art) throw FieldError(error);
  // The target is assigned only after every check and the load have passed, so a failed read
  // leaves the old sprite in place.
  sprite = Sprite(std::move(art));
  sprite.pixelsPerUnit = ppu;
  sprite.pivot = pivot;
}

Json FieldTraits<Sprite>::Write(const void* v) const {
  const auto& s = *static_cast<const Sprite*>(v);
  if (!s) return nullptr;
  // The short form is used only when both values equal the defaults that Read assumes for a bare
  // path; changing one side alone would alter sprites on a round trip.
  if (s.pixelsPerUnit == 100 && s.pivot == Vector2{0.5f, 0.5f}) return s.path();
  return Json{{"art", s.path()}, {"pixelsPerUnit", s.pixelsPerUnit}, {"pivot", Json::array({s.pivot.x, s.pivot.y})}};
}

}  // namespace dv
