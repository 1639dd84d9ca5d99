#pragma once
#include <cstdint>
#include <vector>

#include "platform/engine/FieldTypes.h"
#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"

namespace dv {

// A number of particles emitted at one moment of an effect's cycle.
struct ParticleBurst {
  float time = 0;
  int count = 10;
  static void Describe(RecordBuilder<ParticleBurst>& r) { r.Field("time", &ParticleBurst::time).Field("count", &ParticleBurst::count); }
};

// Particles emitted from the object (a point or a circle of `radius`) in a cone
// of `angle` degrees around `direction`, by bursts and at a steady rate, living
// in world space: lifetime, speed and size drawn per particle from [min, max],
// size and colour changing over each particle's life, pulled by `gravity`.
// A cycle lasts `duration` seconds of game time and repeats when looping. When a
// non-looping effect has finished and its last particle has died, it can
// deactivate (or destroy) its own object. Particles use the effect's own random
// sequence, so effects never disturb the game's draws.
class ParticleEffect : public Renderer {
 public:
  enum class STOP_ACTION : int32_t { NONE = 0, DEACTIVATE = 1, DESTROY = 2 };

  float duration = 1;
  bool looping = false;
  bool playOnAwake = true;
  Vector2 startLifetime{1, 1};
  Vector2 startSpeed{2, 2};
  Vector2 startSize{0.2f, 0.2f};
  Color startColor{1, 1, 1, 1};
  Color endColor{1, 1, 1, 0};
  Vector2 sizeOverLifetime{1, 1};  // size factor at birth and at death
  Vector2 gravity{0, 0};           // world units per second squared
  float rateOverTime = 0;          // particles per second while playing
  std::vector<ParticleBurst> bursts{ParticleBurst{}};
  Vector2 direction{0, 1};  // local
  float angle = 360;        // spread, degrees
  float radius = 0;         // emission circle
  int maxParticles = 1000;
  STOP_ACTION stopAction = STOP_ACTION::NONE;
  Sprite sprite;  // empty: a soft round dot

  ParticleEffect();
  // Starts a new cycle from the beginning (what an object's activation does with playOnAwake).
  void Play();
  // Stops emitting; the particles alive live out their lives.
  void Stop();
  void Clear() { particles_.clear(); }
  bool isPlaying() const { return playing_; }
  // Playing or with particles still alive.
  bool IsAlive() const { return playing_ || !particles_.empty(); }
  size_t particleCount() const { return particles_.size(); }
  // Emits `count` particles now.
  void Emit(int count);

  Bounds bounds() const override;
  void OnEnable() override;

 protected:
  bool simulates() const override { return true; }
  void Simulate(float deltaTime, double now) override;
  void Draw(DrawContext& context) override;

 private:
  struct Particle {
    Vector2 position, velocity;
    float age = 0, lifetime = 1, size = 0.2f;
  };
  float Draw01();
  float Between(Vector2 range) { return range.x + (range.y - range.x) * Draw01(); }

  std::vector<Particle> particles_;
  std::vector<bool> burstDone_;
  bool playing_ = false;
  bool finishPending_ = false;  // a non-looping cycle ended; act when the last particle is gone
  float elapsed_ = 0;
  float rateCarry_ = 0;
  uint32_t rng_;
};

}  // namespace dv

DV_ENUM(dv::ParticleEffect::STOP_ACTION, {"NONE", 0}, {"DEACTIVATE", 1}, {"DESTROY", 2});
