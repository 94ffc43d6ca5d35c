// The cost of one frame of the board: building the draw list from 200 sprites (half of them cut
// by 64 cell masks) plus 50 interface commands, and drawing it with the software renderer at
// 540 x 960. Goal: under 4 ms for build and draw together.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/engine.hpp"
#include "platform/object.hpp"
#include "platform/random.hpp"
#include "platform/render/assets.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/draw_list.hpp"
#include "platform/render/frame.hpp"
#include "platform/render/render_system.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "platform/sdl/backend.hpp"
#include "platform/sdl/executor.hpp"

namespace {

using namespace qy;

const char* const kCandies[] = {"candy_red", "candy_green", "candy_blue", "candy_yellow", "candy_orange", "candy_purple"};

// A fixed scene, placed once by the constructor; the benchmarks create it before their loops, so
// set-up is not timed. The engine is never stepped here, so each Build() repeats the same work.
struct BoardFrame {
  Engine engine;
  DrawList list;
  BoardFrame() {
    sdl::Init(false);
    // The fixed seed scatters the 100 unmasked sprites alike in every run, keeping timings
    // comparable.
    Random::Seed(1);
    engine.SetScreenSize(540, 960);
    auto cam = engine.CreateObject("Main Camera");
    cam->SetPosition({0, 0, -50});
    cam->AddComponent<Camera>();
    SpriteRef mask = Assets::Sprite("cell_mask");
    constexpr float kCell = 0.62f;
    for (int i = 0; i < 8; ++i)
      for (int j = 0; j < 8; ++j) {
        auto m = engine.CreateObject("mask");
        m->SetPosition({(j - 3.5f) * kCell, (3.5f - i) * kCell, -10});
        // Dividing by the sprite's size makes each mask span exactly one 0.62 cell, whatever the
        // image's dimensions.
        m->SetLocalScale({kCell / mask->size().x, kCell / mask->size().y, 0});
        m->AddComponent<SpriteMask>()->sprite = mask;
      }
    SpriteRef cell = Assets::Sprite("cell");
    for (int k = 0; k < 200; ++k) {
      bool masked = k % 2 == 0;
      auto o = engine.CreateObject("s" + std::to_string(k));
      // Masked sprites have even k and fill the board column by column: k = 18 gives row 1, column
      // 1. After 64 cells they wrap, so from k = 128 the last 36 share cells already taken.
      int i = (k / 2) % 8, j = (k / 16) % 8;
      // Masked ones sit on the board, some mid-fall between cells; the rest are scattered.
      Vec3 at = masked ? Vec3((j - 3.5f) * kCell, (3.5f - i) * kCell - (k % 5 == 0 ? 0.3f : 0.0f), -15)
                       : Vec3(Random::Value() * 5 - 2.5f, Random::Value() * 9 - 4.5f, -20);
      o->SetPosition(at);
      // The first 64 are cells; then k % 6 picks the candy, so masked sprites, with even k, get
      // only red, blue or orange.
      SpriteRef sp = k < 64 ? cell : Assets::Sprite(kCandies[k % 6]);
      // The width becomes 90% of a cell, 0.558 units; one factor for both axes keeps the
      // proportions.
      float s = kCell * 0.9f / sp->size().x;
      o->SetLocalScale({s, s, s});
      auto r = o->AddComponent<SpriteRenderer>();
      r->sprite = sp;
      r->visibleInsideMask = masked;
    }
  }

  // What the interface canvas adds on top: panels, icons and labels.
  void AddInterface() {
    SpriteRef icon = Assets::Sprite("candy_blue");
    for (int k = 0; k < 50; ++k) {
      DrawCmd c;
      // Five columns by ten rows: the last command, k = 49, starts at (420, 820), so all 50 boxes
      // fit in 540 x 960.
      float x = static_cast<float>((k % 5) * 100 + 20), y = static_cast<float>((k / 5) * 90 + 10);
      if (k % 3 == 0) {
        c.kind = DrawCmd::fill;
        c.color = {0, 0, 0, 0.4f};
        c.dst = {x, y, 90, 40};
      } else if (k % 3 == 1) {
        c.kind = DrawCmd::image;
        c.sprite = icon;
        c.src = {0, 0, static_cast<float>(icon->width), static_cast<float>(icon->height)};
        c.dst = {x, y, 40, 40};
      } else {
        c.kind = DrawCmd::label;
        c.text = k % 2 ? "Score " + std::to_string(k * 120) : "Moves 17";
        c.fontSize = 22;
        c.bold = k % 4 == 0;
        c.color = Color::White();
        c.dst = {x, y, 90, 40};
      }
      list.Add(std::move(c));
    }
  }

  void Build() {
    // The list is reused, so without this it would grow by a whole frame each iteration.
    list.Clear();
    BuildWorldLayer(engine, list);
    AddInterface();
  }
};

void BM_RenderFrame_Build(benchmark::State& st) {
  BoardFrame f;
  for (auto _ : st) {
    f.Build();
    benchmark::DoNotOptimize(f.list.size());
  }
  st.counters["commands"] = static_cast<double>(f.list.size());
}
BENCHMARK(BM_RenderFrame_Build)->Unit(benchmark::kMillisecond);

void BM_RenderFrame_BuildAndDraw(benchmark::State& st) {
  BoardFrame f;
  // Made after BoardFrame, whose constructor calls sdl::Init, and before the loop, so its creation
  // is not timed.
  sdl::OffscreenTarget target(540, 960);
  if (!target.ok()) {
    st.SkipWithError("no software renderer");
    return;
  }
  for (auto _ : st) {
    f.Build();
    target.Draw(f.list);
  }
  st.counters["pieces"] = target.executor().stats().pieces;
  st.counters["labels"] = target.executor().stats().labels;
}
BENCHMARK(BM_RenderFrame_BuildAndDraw)->Unit(benchmark::kMillisecond);

}  // namespace
