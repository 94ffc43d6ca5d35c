// Frames pinned by digest: each checkpoint of a test names its frame and the digests of its draw
// list and of its UI nodes, taken from code known to draw it right. A moved frame fails with its
// whole list (and QY_FRAME_DUMP=dir writes every checkpoint's text there, to diff two builds).
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/render/frame.hpp"
#include "tests/ui/frame_digest.hpp"

namespace uitest {

struct Pinned {
  const char* name;
  uint64_t draw, nodes;
};

inline void ExpectFrame(qy::Engine& e, const qy::DrawList& list, const Pinned& want) {
  std::string draw = Describe(list), nodes = DescribeNodes(e);
  if (const char* dir = std::getenv("QY_FRAME_DUMP")) {
    std::ofstream(std::string(dir) + "/" + want.name + ".draw") << draw;
    std::ofstream(std::string(dir) + "/" + want.name + ".nodes") << nodes;
  }
  EXPECT_EQ(Hex(Digest(draw)), Hex(want.draw)) << want.name << ": " << list.size() << " commands\n" << draw;
  EXPECT_EQ(Hex(Digest(nodes)), Hex(want.nodes)) << want.name << " nodes\n" << nodes;
}

// The whole frame as the window builds it.
inline void ExpectBuilt(qy::Engine& e, const Pinned& want) {
  qy::DrawList list;
  qy::FrameBuilder::Build(e, list);
  ExpectFrame(e, list, want);
}

}  // namespace uitest
