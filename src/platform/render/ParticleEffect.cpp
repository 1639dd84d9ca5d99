/*
 * Runs a particle effect's clock, emission and motion, and draws the living particles as tinted
 * square quads. Simulate first advances the cycle and emits through Emit, then ages, moves and
 * removes particles; Draw and bounds only read what it left. playing_ governs emission alone,
 * while finishPending_ holds the stop action back until no particle is left.
 */
#include "platform/render/ParticleEffect.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/engine/Engine.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/Transform.h"
#include "platform/render/DrawContext.h"
#include "platform/render/RenderResources.h"

namespace dv {

DV_COMPONENT(ParticleEffect) {
  type.Base<Renderer>()
      .Field("duration", &ParticleEffect::duration)
      .Field("looping", &ParticleEffect::looping)
      .Field("playOnAwake", &ParticleEffect::playOnAwake)
      .Field("startLifetime", &ParticleEffect::startLifetime)
      .Field("startSpeed", &ParticleEffect::startSpeed)
      .Field("startSize", &ParticleEffect::startSize)
      .Field("startColor", &ParticleEffect::startColor)
      .Field("endColor", &ParticleEffect::endColor)
      .Field("sizeOverLifetime", &ParticleEffect::sizeOverLifetime)
      .Field("gravity", &ParticleEffect::gravity)
      .Field("rateOverTime", &ParticleEffect::rateOverTime)
      .Field("bursts", &ParticleEffect::bursts)
      .Field("direction", &ParticleEffect::direction)
      .Field("angle", &ParticleEffect::angle)
      .Field("radius", &ParticleEffect::radius)
      .Field("maxParticles", &ParticleEffect::maxParticles)
      .Field("stopAction", &ParticleEffect::stopAction)
      .Field("sprite", &ParticleEffect::sprite)
      .Method("Play", &ParticleEffect::Play)
      .Method("Stop", &ParticleEffect::Stop);
}

namespace {
// Shared by all effects and advanced by each constructor. The step is odd, so the counter takes
// every 32-bit value before it repeats one.
uint32_t nextSeed = 0x9e3779b9u;
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
}  // namespace

ParticleEffect::ParticleEffect() : rng_(nextSeed += 0x6d2b79f5u) {
  // Xorshift can never leave zero: every later draw would be zero too.
  if (rng_ == 0) rng_ = 1;
}

float ParticleEffect::Draw01() {
  // xorshift32: cheap, and separate from the engine's generator.
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 17;
  rng_ ^= rng_ << 5;
  // Keeps the top 24 bits, which a float holds exactly, so the result can be 0 but never reaches
  // 1.
  return (rng_ >> 8) * (1.0f / 16777216.0f);
}

void ParticleEffect::OnEnable() {
  Renderer::OnEnable();
  if (playOnAwake) Play();
}

// Living particles and a pending stop action are dropped. Nothing is emitted here: a burst at time
// 0 comes with the next Simulate.
void ParticleEffect::Play() {
  particles_.clear();
  burstDone_.assign(bursts.size(), false);
  playing_ = true;
  finishPending_ = false;
  elapsed_ = 0;
  rateCarry_ = 0;
}

void ParticleEffect::Stop() {
  // Without this test, a call on an effect that already ended would arm the stop action again.
  if (!playing_) return;
  playing_ = false;
  finishPending_ = true;
}

void ParticleEffect::Emit(int count) {
  const Transform& t = transform();
  Vector2 origin = t.position().xy();
  Vector2 dir = t.TransformDirection(direction).Normalized();
  if (dir.SqrMagnitude() == 0) dir = {0, 1};
  float base = std::atan2(dir.y, dir.x);
  // maxParticles caps the living particles, not the total. What does not fit is dropped, not
  // emitted later.
  for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
    Particle p;
    // Half the spread goes to each side: an angle of 90 turns the heading by up to 45 degrees
    // either way.
    float a = base + (Draw01() - 0.5f) * angle * kDegToRad;
    Vector2 heading{std::cos(a), std::sin(a)};
    // The square root spreads particles evenly over the circle's area; without it they would crowd
    // at the centre. A draw of 0.25 lands at half the radius.
    float r = radius * std::sqrt(Draw01());
    float around = Draw01() * 2 * std::numbers::pi_v<float>;
    p.position = origin + Vector2{std::cos(around), std::sin(around)} * r;
    p.velocity = heading * Between(startSpeed);
    // Draw divides by the lifetime, so it must stay above zero.
    p.lifetime = std::max(0.01f, Between(startLifetime));
    p.size = Between(startSize);
    particles_.push_back(p);
  }
}

void ParticleEffect::Simulate(float dt, double) {
  if (playing_) {
    float before = elapsed_;
    elapsed_ += dt;
    // If the number of bursts changes during a cycle, the flags start over and bursts whose time
    // has passed fire again.
    if (burstDone_.size() != bursts.size()) burstDone_.assign(bursts.size(), false);
    for (size_t i = 0; i < bursts.size(); ++i)
      if (!burstDone_[i] && bursts[i].time <= elapsed_ + 1e-6f) {
        burstDone_[i] = true;
        Emit(bursts[i].count);
      }
    if (rateOverTime > 0) {
      // Both ends are cut at duration, so a frame that crosses the end emits only for the part
      // inside. With duration 1, a step from 0.9 to 1.1 counts 0.1 seconds; at 25 per second that
      // is 2.5, so 2 are emitted and 0.5 is carried over.
      float span = std::min(elapsed_, std::max(duration, 0.0f)) - std::min(before, std::max(duration, 0.0f));
      rateCarry_ += rateOverTime * std::max(span, 0.0f);
      int n = static_cast<int>(rateCarry_);
      rateCarry_ -= static_cast<float>(n);
      Emit(n);
    }
    if (elapsed_ + 1e-5f >= duration) {  // frame times do not add up exactly
      if (looping && duration > 0) {
        // The overshoot goes into the next cycle, so loops keep time: 1.02 with a duration of 1
        // restarts at 0.02. The tolerance above can let a cycle end slightly early, hence the
        // floor at zero.
        elapsed_ = std::max(0.0f, elapsed_ - duration);
        burstDone_.assign(bursts.size(), false);
      } else {
        playing_ = false;
        finishPending_ = true;
      }
    }
  }
  // Particles emitted in this step are moved by the whole step as well. Velocity changes before
  // position, so gravity already acts on a particle's first move.
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity += gravity * dt;
    p.position += p.velocity * dt;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

  // Tested after the dead are removed, so the action comes in the same step as the last death. It
  // stands last because it may switch off or destroy the object this effect belongs to.
  if (finishPending_ && !playing_ && particles_.empty()) {
    finishPending_ = false;
    if (stopAction == STOP_ACTION::DEACTIVATE) object().SetActive(false);
    else if (stopAction == STOP_ACTION::DESTROY)
      if (Engine* e = object().engine()) e->Destroy(&object());
  }
}

// Starts from the object's own position, so an effect without particles still has a place. The
// margin takes the largest particle at its largest factor: size 0.2 with factors 1 and 3 gives
// 0.3.
Bounds ParticleEffect::bounds() const {
  Bounds b = Bounds::At(transform().position().xy());
  float largest = 0;
  for (const Particle& p : particles_) {
    b.Encapsulate(p.position);
    largest = std::max(largest, p.size);
  }
  b.Expand(largest * std::max(std::fabs(sizeOverLifetime.x), std::fabs(sizeOverLifetime.y)) * 0.5f);
  return b;
}

void ParticleEffect::Draw(DrawContext& context) {
  if (particles_.empty()) return;
  SDL_Texture* texture = nullptr;
  float ppu = context.pixelsPerUnit();
  if (const ArtAsset* art = sprite.art()) {
    // One picture is requested for all particles, at the largest start size and factor, so that
    // most are scaled down rather than up.
    float px = startSize.y * ppu * std::max(sizeOverLifetime.x, sizeOverLifetime.y);
    texture = context.resources().Art(*art, px, px * art->height / std::max(1, art->width));
  }
  if (!texture) texture = context.resources().Disc();
  for (const Particle& p : particles_) {
    float life = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    float size = p.size * (sizeOverLifetime.x + (sizeOverLifetime.y - sizeOverLifetime.x) * life) * ppu;
    if (size < 0.5f) continue;
    Vector2 c = context.ToPixel(p.position);
    context.DrawTexture(texture, {c.x - size / 2, c.y - size / 2}, {size, size}, 0, {size / 2, size / 2},
                        SDL_FLIP_NONE, Color::Lerp(startColor, endColor, life));
  }
}

}  // namespace dv
