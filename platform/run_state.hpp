// One reset for the state of the whole run. Every static store (engine or game) registers how
// to put itself back as a fresh run finds it, with a registrar defined right beside the store:
//
//   const qy::RunState::Entry kRunState{"SceneConnect", [] { SceneConnect::returnData.reset(); }};
//
// A test fixture then calls RunState::ResetAll() once instead of resetting stores one by one.
// Installed hooks (the audio backend, frame layers, the image loader, log sinks) and caches
// derived from code (generated sprites) are not run state and stay.
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace qy::RunState {

// Registers a store's reset under a unique name; a second registration of a name is a
// programming error and throws.
void Add(std::string store, std::function<void()> reset);

// Resets every registered store, in registration order. Resets must not depend on each other.
// A reset that throws is logged with its store's name and the others still run.
void ResetAll();

// The registered store names, in registration order.
std::vector<std::string> Stores();

// Registers at static initialisation; define one next to each store.
struct Entry {
  Entry(std::string store, std::function<void()> reset) { Add(std::move(store), std::move(reset)); }
};

}  // namespace qy::RunState
