// A frame's draw list and UI node list written out field by field (floats exactly), and a short
// digest of that text: a test pins a whole frame in one number and shows the list when it moves.
#pragma once
#include <cinttypes>
#include <cstdio>
#include <string>

#include "platform/engine.hpp"
#include "platform/object.hpp"
#include "platform/render/draw_list.hpp"
#include "platform/ui/ui_system.hpp"

namespace uitest {

inline void PutFloat(std::string& out, float v) {
  char b[32];
  std::snprintf(b, sizeof b, " %a", double(v));
  out += b;
}
inline void PutRect(std::string& out, const qy::Rect& r) {
  PutFloat(out, r.x);
  PutFloat(out, r.y);
  PutFloat(out, r.w);
  PutFloat(out, r.h);
}

// One line a command: every field the window reads or compares.
inline std::string Describe(const qy::DrawList& list) {
  std::string out;
  for (const qy::DrawCmd& c : list.commands()) {
    out += "kdl"[c.kind];
    out += ' ';
    out += c.sprite ? c.sprite->name : "-";
    PutRect(out, c.src);
    PutRect(out, c.dst);
    PutFloat(out, c.color.r);
    PutFloat(out, c.color.g);
    PutFloat(out, c.color.b);
    PutFloat(out, c.color.a);
    PutRect(out, c.clip);
    out += c.masked ? " m" : " -";
    for (auto& m : c.masks) PutRect(out, m);
    out += c.transient ? " t" : " -";
    out += c.ambient ? " a" : " -";
    out += " [" + c.text + "] " + std::to_string(c.fontSize) + (c.bold ? " b" : " -") + " " +
           std::to_string(int(c.align)) + std::to_string(int(c.valign)) + "\n";
  }
  return out;
}

// The UI nodes as hits and automation see them: the `ui` state, and the object a press would hit
// at every point of a grid over the window.
inline std::string DescribeNodes(qy::Engine& e, int step = 24) {
  std::string out = qy::UiState(e).dump() + "\n";
  for (int y = 0; y < e.screenHeight(); y += step) {
    for (int x = 0; x < e.screenWidth(); x += step) {
      qy::Object* o = qy::RaycastUI(e, {float(x), float(y)});
      out += o ? o->name() : "";
      out += ',';
    }
    out += '\n';
  }
  return out;
}

inline uint64_t Digest(const std::string& text) {
  uint64_t h = 1469598103934665603ull;
  for (unsigned char ch : text) h = (h ^ ch) * 1099511628211ull;
  return h;
}

inline std::string Hex(uint64_t v) {
  char b[24];
  std::snprintf(b, sizeof b, "0x%016" PRIx64, v);
  return b;
}

}  // namespace uitest
