// Multicast lists of callbacks. Raising an empty list does nothing; handlers added or removed
// during a raise take effect from the next raise (a removed one is not called again this raise).
#pragma once
#include <functional>
#include <memory>
#include <vector>

namespace qy {

using HandlerId = int;

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  HandlerId Add(Handler h) {
    HandlerId id = nextId_++;
    entries_.push_back(std::make_shared<Entry>(Entry{id, std::move(h), true}));
    return id;
  }
  void Remove(HandlerId id) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it)
      if ((*it)->id == id) {
        (*it)->live = false;
        entries_.erase(it);
        return;
      }
  }
  void Clear() {
    for (auto& e : entries_) e->live = false;
    entries_.clear();
  }
  bool empty() const { return entries_.empty(); }
  size_t size() const { return entries_.size(); }

  void Raise(Args... args) const {
    if (entries_.empty()) return;
    auto snapshot = entries_;
    for (auto& e : snapshot)
      if (e->live) e->fn(args...);
  }
  void operator()(Args... args) const { Raise(args...); }

 private:
  struct Entry {
    HandlerId id;
    Handler fn;
    bool live;
  };
  std::vector<std::shared_ptr<Entry>> entries_;
  HandlerId nextId_ = 1;
};

}  // namespace qy
