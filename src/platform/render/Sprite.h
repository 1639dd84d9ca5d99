#pragma once
#include <memory>
#include <string>

#include "platform/engine/FieldTypes.h"
#include "platform/engine/Vector.h"
#include "platform/render/ArtAsset.h"

namespace dv {

// A piece of art as the game places it: the art file, how many of its pixels
// make one world unit, and its pivot (0..1 within the art, from the bottom-left;
// the point that sits at the object's position and that it rotates about).
//
// In scene files a sprite is a path under the assets folder ("art/gem.svg") or
// { "art": "art/gem.svg", "pixelsPerUnit": 100, "pivot": [0.5, 0.5] }. A missing
// art file is a load error naming it.
class Sprite {
 public:
  float pixelsPerUnit = 100;
  Vector2 pivot{0.5f, 0.5f};

  Sprite() = default;
  explicit Sprite(std::shared_ptr<const ArtAsset> art)
      : art_(std::move(art)), artSize_(art_ ? Vector2(float(art_->width), float(art_->height)) : Vector2()) {}
  // Loads by path on the running engine; an empty sprite (and a logged error) when it cannot.
  static Sprite Load(const std::string& path, float pixelsPerUnit = 100);

  explicit operator bool() const { return art_ != nullptr; }
  const ArtAsset* art() const { return art_.get(); }
  const std::string& path() const;
  // World size at scale 1.
  Vector2 size() const;

 private:
  std::shared_ptr<const ArtAsset> art_;
  // The art's native size in pixels, kept here: sizes are asked every frame.
  Vector2 artSize_;
};

template <>
struct FieldTraits<Sprite> : FieldType {
  std::string Name() const override { return "sprite"; }
  void Read(const Json& json, void* value, ReadContext& context) const override;
  Json Write(const void* value) const override;
  void Copy(void* d, const void* s, const CopyMap&) const override { *static_cast<Sprite*>(d) = *static_cast<const Sprite*>(s); }
};

}  // namespace dv
