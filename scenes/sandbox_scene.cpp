// "RenderSandbox": a small board showing every world-rendering piece at once — checkered cells
// cut by masks, candies falling in from above the board (hidden until they enter a cell), a
// crush burst and a marker popping open. For looking at the renderer and measuring the window.
#include "scenes/sandbox_scene.hpp"

#include <string>

#include "platform/engine.hpp"
#include "platform/object.hpp"
#include "platform/random.hpp"
#include "platform/render/animator.hpp"
#include "platform/render/assets.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/particle_system.hpp"
#include "platform/render/sprite_renderer.hpp"

namespace game {
namespace {

using namespace qy;

constexpr int kSize = 7;
constexpr float kCell = 0.7f;
const char* const kCandies[] = {"candy_red", "candy_green", "candy_blue", "candy_yellow", "candy_orange", "candy_purple"};

// Falls through its column and starts again above the board.
struct SandboxFall : Behaviour<SandboxFall> {
  float top = 3, bottom = -3, speed = 1;
  void OnFrame() override {
    Vec3 p = object().localPosition();
    p.y -= speed * static_cast<float>(Time::deltaTime());
    if (p.y < bottom) p.y = top;
    object().SetLocalPosition(p);
  }
};

// Replays the burst and the pop-in now and then.
struct SandboxPulse : Behaviour<SandboxPulse> {
  Ref<ParticleSystem> burst;
  Ref<Animator> marker;
  double next = 0.2;
  void OnFrame() override {
    if (Time::time() < next) return;
    next = Time::time() + 1.2;
    if (burst) burst->Play();
    if (marker) marker->SetTrigger("open");
  }
};

float CellX(int j) { return (static_cast<float>(j) - (kSize - 1) / 2.0f) * kCell; }
float CellY(int i) { return ((kSize - 1) / 2.0f - static_cast<float>(i)) * kCell; }

}  // namespace

void BuildRenderSandbox(qy::Engine& e) {
  using namespace qy;
  auto camObj = e.CreateObject("Main Camera");
  camObj->SetPosition({0, 0, -50});
  auto cam = camObj->AddComponent<Camera>();
  cam->backgroundColor = Color::FromBytes(40, 28, 64);

  SpriteRef cell = Assets::Sprite("cell"), mask = Assets::Sprite("cell_mask");
  auto board = e.CreateObject("PlayField");
  for (int i = 0; i < kSize; ++i) {
    for (int j = 0; j < kSize; ++j) {
      auto bg = e.CreateObject("block#" + std::to_string(i) + "&" + std::to_string(j));
      bg->SetParent(board);
      bg->SetLocalPosition({CellX(j), CellY(i), -10});
      bg->SetLocalScale({kCell / cell->size().x, kCell / cell->size().y, 0});
      auto sr = bg->AddComponent<SpriteRenderer>();
      sr->sprite = cell;
      sr->color = (i + j) % 2 ? Color::FromBytes(120, 160, 230) : Color::FromBytes(90, 120, 200);
      sr->visibleInsideMask = true;
      auto m = e.CreateObject("mask#" + std::to_string(i) + "&" + std::to_string(j));
      m->SetParent(board);
      m->SetLocalPosition({CellX(j), CellY(i), -10});
      m->SetLocalScale({kCell / mask->size().x, kCell / mask->size().y, 0});
      m->AddComponent<SpriteMask>()->sprite = mask;
      if (i == 0 || (i + j) % 3 == 0) continue;  // leave room for the falling candies
      auto candy = e.CreateObject("candy[" + std::to_string(i) + "," + std::to_string(j) + "]");
      candy->SetParent(board);
      SpriteRef cs = Assets::Sprite(kCandies[Random::Range(0, 6)]);
      candy->SetLocalPosition({CellX(j), CellY(i), -15});
      float s = kCell / cs->size().x * 0.9f;
      candy->SetLocalScale({s, s, s});
      auto csr = candy->AddComponent<SpriteRenderer>();
      csr->sprite = cs;
      csr->visibleInsideMask = true;
    }
  }
  // Falling candies start above the board, where no mask is, so they appear only as they enter.
  for (int j = 0; j < kSize; j += 2) {
    auto candy = e.CreateObject("falling" + std::to_string(j));
    candy->SetParent(board);
    SpriteRef cs = Assets::Sprite(kCandies[j % 6]);
    float s = kCell / cs->size().x * 0.9f;
    candy->SetLocalScale({s, s, s});
    candy->SetLocalPosition({CellX(j), CellY(0) + 1.5f + 0.3f * static_cast<float>(j), -15});
    auto csr = candy->AddComponent<SpriteRenderer>();
    csr->sprite = cs;
    csr->visibleInsideMask = true;
    auto f = candy->AddComponent<SandboxFall>();
    f->top = CellY(0) + 2.0f;
    f->bottom = CellY(kSize - 1);
  }
  auto fx = e.CreateObject("particle");
  fx->SetParent(board);
  fx->SetLocalPosition({CellX(3), CellY(3), -12});
  auto ps = fx->AddComponent<ParticleSystem>();
  for (const char* n : {"particle_red", "particle_blue", "particle_yellow"}) ps->AddSprite(Assets::Sprite(n));
  auto cross = e.CreateObject("redCross");
  cross->SetParent(board);
  cross->SetLocalPosition({CellX(1), CellY(5), -22});
  SpriteRef rc = Assets::Sprite("red_cross");
  float cs = kCell * 0.95f / rc->size().x;
  cross->SetLocalScale({cs, cs, cs});
  cross->AddComponent<SpriteRenderer>()->sprite = rc;
  auto anim = cross->AddComponent<Animator>();
  auto pulse = e.CreateObject("pulse")->AddComponent<SandboxPulse>();
  pulse->burst = ps;
  pulse->marker = anim;
}

}  // namespace game
