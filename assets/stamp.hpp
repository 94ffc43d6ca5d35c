#pragma once
// A fingerprint of the art and sound sources, made by the build (cmake/assets_stamp.cmake): the
// export tool marks the files it writes with it, and the game reads exported files only when
// their mark matches its own painters and synthesiser.

namespace qy::assets {

const char* SourceStamp();

}  // namespace qy::assets
