// A burst of small sprites flying out from the object, falling a little and fading.
#pragma once
#include <vector>

#include "platform/color.hpp"
#include "platform/component.hpp"
#include "platform/math.hpp"
#include "platform/render/sprite.hpp"

namespace qy {

class ParticleSystem : public Behaviour<ParticleSystem> {
 public:
  struct Particle {
    Vec3 position;      // world
    Vec3 velocity;      // world units per second
    float age = 0;
    float lifetime = 1;
    float size = 0.2f;  // world units, the larger side
    SpriteRef sprite;
  };

  // The pictures a burst picks from, at random per particle.
  std::vector<SpriteRef> sprites;
  int burstCount = 12;
  float lifetime = 0.6f;     // seconds
  float speed = 2.5f;        // world units per second at the start
  float startSize = 0.22f;   // world units
  float gravity = 3.0f;      // world units per second squared, downwards
  Color color;
  int sortingOrder = 0;
  // Drawn over the interface instead of among the world's sprites (a burst over a pop-up).
  bool overInterface = false;

  void AddSprite(SpriteRef s) { sprites.push_back(std::move(s)); }
  // Out-of-range indices are ignored.
  void RemoveSprite(int index);
  int spriteCount() const { return static_cast<int>(sprites.size()); }

  // Restarts the burst from the object's current position.
  void Play();
  void Stop();
  bool isPlaying() const { return !particles_.empty(); }
  const std::vector<Particle>& particles() const { return particles_; }
  // The alpha of a particle at its age.
  float AlphaOf(const Particle& p) const;

  void OnFrame() override;

 private:
  std::vector<Particle> particles_;
};

}  // namespace qy
