// The menu's fade overlay: a full-screen black image that fades in and out around scene and
// canvas changes. The routine works on the static overlay `faderS`, whichever component runs
// it, so a scene that wants the menu's fade (the game scene's retry) supplies its own overlay.
// The fader's statics and routine belong to the Menu component (menu/menu.hpp).
#pragma once
#include "menu/menu.hpp"
