// A small UI world for the tests: an engine with a 540 x 960 window, the UI installed, and
// pointer helpers that deliver each event in its own frame as the runner does.
#pragma once
#include <gtest/gtest.h>

#include "platform/automation.hpp"
#include "platform/run_state.hpp"
#include "platform/engine.hpp"
#include "platform/render/draw_list.hpp"
#include "platform/render/frame.hpp"
#include "platform/ui/ui.hpp"

namespace uitest {

class UiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    qy::RunState::ResetAll();
    engine.SetScreenSize(540, 960);
    qy::InitUI(engine);
    canvas = qy::ui::MakeCanvas(engine, "Canvas");
  }
  void TearDown() override { qy::RunState::ResetAll(); }

  void Send(qy::InputEvent::Type t, qy::Vec2 p, float wheel = 0) {
    qy::InputEvent ev{t, p};
    ev.wheel = wheel;
    engine.QueueInput(ev);
    engine.Step(1.0 / 60);
  }
  void Press(qy::Vec2 p) { Send(qy::InputEvent::press, p); }
  void Move(qy::Vec2 p) { Send(qy::InputEvent::move, p); }
  void Release(qy::Vec2 p) { Send(qy::InputEvent::release, p); }
  void Click(qy::Vec2 p) {
    Press(p);
    Release(p);
  }
  qy::DrawList Draw() {
    qy::DrawList list;
    qy::DrawUI(engine, list);
    return list;
  }

  qy::Engine engine;
  qy::Ref<qy::Canvas> canvas;
};

}  // namespace uitest
