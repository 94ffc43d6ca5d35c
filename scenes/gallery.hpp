// The "Gallery" tool scene: every sprite, widget kind and sound clip on one screen.
#pragma once

namespace qy { class Engine; }

namespace game {
void RegisterGallery(qy::Engine& engine);
}
