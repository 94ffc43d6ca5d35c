/*
 * Connects the asset generators and the automation to the engine. Sprites and clips are each
 * installed as a list of names, a function that makes one by name and another that tells its size
 * or length. The lambdas convert the generators' own structs into the engine's, and run when the
 * engine calls them.
 */
#include "scenes/engine_content.hpp"

#include "assets/art/art.hpp"
#include "assets/sound/sound.hpp"
#include "assets/stamp.hpp"
#include "platform/automation.hpp"
#include "platform/render/assets.hpp"
#include "platform/render/render_system.hpp"
#include "scenes/sandbox_scene.hpp"

namespace game {

void InstallEngineContent() {
  qy::Assets::SetSpriteMaker({qy::art::SpriteNames(),
                              [](const std::string& name) {
                                // The pixel buffer is moved into the engine's Picture, so the
                                // bytes are not copied on the way.
                                qy::art::Pixmap pm = qy::art::MakeSprite(name);
                                return qy::Picture{pm.width, pm.height, std::move(pm.rgba)};
                              },
                              float(qy::art::PixelsPerUnit()),
                              [](const std::string& name) { return qy::art::SpriteSize(name); }});
  qy::Assets::SetClipMaker({qy::sound::ClipNames(), [](const std::string& name) {
                              qy::sound::Pcm p = qy::sound::MakeClip(name);
                              return qy::Pcm{p.sampleRate, p.channels, std::move(p.samples)};
                            },
                            [](const std::string& name) { return qy::sound::ClipSeconds(name); }});
  // What the build exported from these same painters is read instead of painted.
  qy::Assets::SetExported(qy::assets::SourceStamp());
  qy::InstallRenderSandbox(BuildRenderSandbox);
  qy::Automation::ListStateMembers({"board", "save", "energy", "coins", "sound"});
}

}  // namespace game
