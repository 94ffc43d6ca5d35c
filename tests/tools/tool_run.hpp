// Runs a command line through the shell and keeps its exit status and what it printed.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace tool_test {

struct ToolRun {
  int status = -1;
  std::string out;
};

inline ToolRun Shell(const std::string& cmd) {
  ToolRun r;
  FILE* p = ::popen(cmd.c_str(), "r");
  if (!p) return r;
  char buf[512];
  while (size_t n = std::fread(buf, 1, sizeof buf, p)) r.out.append(buf, n);
  int st = ::pclose(p);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}

// The level tool with ARGS; stderr joins stdout when `both`, else it is dropped.
inline ToolRun RunTool(const std::string& args, bool both = false) {
  return Shell(std::string(QY_LEVELS_BINARY) + " " + args + (both ? " 2>&1" : " 2>/dev/null"));
}

}  // namespace tool_test
