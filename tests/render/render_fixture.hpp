// Small scenes for the render tests: a camera, solid sprites, objects with renderers.
#pragma once
#include <string>

#include "platform/engine.hpp"
#include "platform/object.hpp"
#include "platform/render/assets.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/sprite_renderer.hpp"

namespace qy::test {

// A sprite of one colour; at 100 pixels per unit a 100 x 100 sprite is one world unit square.
inline SpriteRef Solid(uint32_t rgba, int w = 100, int h = 100) {
  return Assets::FromPixels("solid", w, h, std::vector<uint32_t>(static_cast<size_t>(w * h), rgba));
}

// 540 x 960 pixels, 100 pixels per world unit (orthographic size 4.8), camera at (0, 0, -50).
inline Ref<Camera> MakeCamera(Engine& e, Vec3 at = {0, 0, -50}) {
  e.SetScreenSize(540, 960);
  auto o = e.CreateObject("Main Camera");
  o->SetPosition(at);
  auto c = o->AddComponent<Camera>();
  c->backgroundColor = Color::Black();
  return c;
}

inline Ref<SpriteRenderer> MakeSprite(Engine& e, const std::string& name, SpriteRef sp, Vec3 at, bool masked = false) {
  auto o = e.CreateObject(name);
  o->SetPosition(at);
  auto r = o->AddComponent<SpriteRenderer>();
  r->sprite = std::move(sp);
  r->visibleInsideMask = masked;
  return r;
}

inline Ref<SpriteMask> MakeMask(Engine& e, Vec3 at, float size = 1.0f) {
  auto o = e.CreateObject("mask");
  o->SetPosition(at);
  o->SetLocalScale({size, size, 0});
  auto m = o->AddComponent<SpriteMask>();
  m->sprite = Solid(0xFFFFFFFF);
  return m;
}

}  // namespace qy::test
