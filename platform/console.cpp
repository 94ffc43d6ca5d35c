/*
 * Writes each line to standard output, or to standard error while standard output is reserved, and
 * flushes it at once.
 */
#include "platform/console.hpp"

#include <cstdio>

namespace qy {
namespace {
bool gReserved = false;
}

void Console::SetStdoutReserved(bool reserved) { gReserved = reserved; }

void Console::Out(std::string_view line) {
  std::FILE* f = gReserved ? stderr : stdout;
  std::fwrite(line.data(), 1, line.size(), f);
  std::fputc('\n', f);
  std::fflush(f);
}

}  // namespace qy
