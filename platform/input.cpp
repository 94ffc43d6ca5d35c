/*
 * Answers each input query from the current Engine at the moment of the call and keeps no state of
 * its own.
 */
#include "platform/input.hpp"

#include "platform/engine.hpp"

namespace qy {

bool Input::PointerDown() { return Engine::Current().pointer().down; }
bool Input::PointerUp() { return Engine::Current().pointer().up; }
bool Input::PointerHeld() { return Engine::Current().pointer().held; }
Vec2 Input::PointerPosition() { return Engine::Current().pointer().position; }
bool Input::KeyDown(Key k) { return Engine::Current().KeyDown(k); }
float Input::Wheel() { return Engine::Current().wheel(); }

}  // namespace qy
