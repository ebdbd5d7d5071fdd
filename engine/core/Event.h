#pragma once
// A multicast callback list that tolerates listeners added or removed while it is raised.
// Listeners are removed by the handle Add answered (std::function has no equality).

#include <exception>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  int Add(Handler handler) {
    int id = nextId_++;
    listeners_.push_back(std::make_shared<Listener>(Listener{id, std::move(handler), false}));
    return id;
  }

  void Remove(int id) {
    std::erase_if(listeners_, [id](const std::shared_ptr<Listener>& l) {
      if (l->id != id) return false;
      l->removed = true;
      return true;
    });
  }

  // Listeners removed meanwhile are skipped; listeners added meanwhile wait for the next raise.
  // A listener's exception is logged and the others still run.
  void Raise(Args... args) {
    auto snapshot = listeners_;
    for (const auto& l : snapshot) {
      if (l->removed) continue;
      try {
        l->handler(args...);
      } catch (const std::exception& e) {
        Log::Exception("std::exception", std::string("in an event listener: ") + e.what());
      }
    }
  }

  size_t size() const { return listeners_.size(); }

 private:
  struct Listener {
    int id;
    Handler handler;
    bool removed;
  };
  std::vector<std::shared_ptr<Listener>> listeners_;
  int nextId_ = 1;
};

}  // namespace engine
