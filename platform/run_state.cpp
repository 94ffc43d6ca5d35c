/*
 * Keeps one process-wide table of named reset callbacks: Add appends to it after checking the name
 * is new, ResetAll calls them in the order they were added, and Stores copies out the names.
 */
#include "platform/run_state.hpp"

#include <stdexcept>
#include <utility>

#include "platform/log.hpp"

namespace qy::RunState {
namespace {

struct Registered {
  std::string store;
  std::function<void()> reset;
};

// Built on first use, so registrars in any translation unit find it ready.
std::vector<Registered>& Table() {
  static std::vector<Registered> t;
  return t;
}

}  // namespace

void Add(std::string store, std::function<void()> reset) {
  for (auto& r : Table())
    if (r.store == store) throw std::logic_error("run state \"" + store + "\" is registered twice; is its Entry in a header without inline?");
  Table().push_back({std::move(store), std::move(reset)});
}

void ResetAll() {
  for (auto& r : Table()) {
    try {
      // An empty reset is skipped, though its name still counts as taken and is listed by Stores.
      if (r.reset) r.reset();
    } catch (const std::exception& e) {
      Log::Error("Resetting the run state \"" + r.store + "\" failed: " + e.what());
    }
  }
}

std::vector<std::string> Stores() {
  std::vector<std::string> out;
  for (auto& r : Table()) out.push_back(r.store);
  return out;
}

}  // namespace qy::RunState
