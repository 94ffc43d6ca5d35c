// The UI canvas in the frame: drawing every canvas on top of the world (frame layer 100),
// taking pointer presses that land on a control, and answering the automation protocol's
// `ui` state and `click NAME`.
//
// Drawing order: canvases by sortOrder (then creation order), each tree depth first, a parent
// before its children; later is on top, and presses hit the topmost target first. Inactive
// objects and disabled components are neither drawn nor hit.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/json.hpp"
#include "platform/math.hpp"

namespace qy {

class Engine;
class Object;
class DrawList;

// Installs the UI's input hook, frame layer and automation answers; once per engine.
void InitUI(Engine& engine);

// The UI layer of the frame.
void DrawUI(Engine& engine, DrawList& out);
// The topmost object at a window point that takes presses (raycast-target images and labels,
// buttons, sliders and scroll viewports), or null.
Object* RaycastUI(Engine& engine, Vec2 px);
// Every active control and label in drawing order, as the `ui` state lists them.
json::Value UiState(Engine& engine);
// The centre of the visible, clickable control of that name (button or slider) where a press
// would reach it, or nullopt.
std::optional<Vec2> UiControlCenter(Engine& engine, const std::string& name);

}  // namespace qy
