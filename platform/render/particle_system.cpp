/*
 * Runs a burst of particles: Play creates them all at once, and OnFrame ages, moves and removes
 * them until the list is empty, which is what isPlaying reports.
 */
#include "platform/render/particle_system.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/engine.hpp"
#include "platform/object.hpp"
#include "platform/random.hpp"

namespace qy {

void ParticleSystem::RemoveSprite(int index) {
  if (index < 0 || index >= spriteCount()) return;
  sprites.erase(sprites.begin() + index);
}

void ParticleSystem::Play() {
  // Cleared before the checks, so a Play that can't start a burst still ends the previous one.
  particles_.clear();
  if (sprites.empty() || burstCount <= 0) return;
  Vec3 origin = object().position();
  particles_.reserve(static_cast<size_t>(burstCount));
  for (int k = 0; k < burstCount; ++k) {
    Particle p;
    p.sprite = sprites[static_cast<size_t>(EffectsRandom::Range(0, spriteCount()))];
    // Evenly spread directions with a little jitter, so a burst never clumps to one side.
    float angle = (k + EffectsRandom::Value() * 0.8f) * 2.0f * std::numbers::pi_v<float> / static_cast<float>(burstCount);
    float v = speed * (0.55f + 0.45f * EffectsRandom::Value());
    p.position = origin;
    p.velocity = {std::cos(angle) * v, std::sin(angle) * v, 0};
    // The 0.05 second minimum keeps AlphaOf from dividing by zero when lifetime is 0.
    p.lifetime = std::max(0.05f, lifetime * (0.75f + 0.25f * EffectsRandom::Value()));
    p.size = startSize * (0.7f + 0.3f * EffectsRandom::Value());
    particles_.push_back(std::move(p));
  }
}

void ParticleSystem::Stop() { particles_.clear(); }

float ParticleSystem::AlphaOf(const Particle& p) const {
  float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
  // Squaring holds the fade back: 75% of the alpha is left at half the lifetime.
  return color.a * (1.0f - t * t);
}

void ParticleSystem::OnFrame() {
  if (particles_.empty()) return;
  float dt = static_cast<float>(Time::deltaTime());
  for (auto& p : particles_) {
    p.age += dt;
    p.velocity.y -= gravity * dt;
    // Air drag: the burst slows as it spreads.
    float drag = std::max(0.0f, 1.0f - 2.5f * dt);
    // Drag acts on x only. A 0.02 second frame keeps 95% of the speed; from 0.4 seconds the clamp
    // stops x instead of reversing it.
    p.velocity.x *= drag;
    p.position += p.velocity * dt;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
}

}  // namespace qy
