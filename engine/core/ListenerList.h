#pragma once
// A list of callbacks raised together (click, value changed, scene loaded), safe to change
// while raised.
//
// Each AddListener is one entry, removed by its handle. A listener added while the list is
// being raised runs from the next raise on; one removed while it is raised is not called
// any more in that raise (its owner may already be gone).

#include <cstdint>
#include <exception>
#include <string>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

struct ListenerHandle {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const ListenerHandle&) const = default;
};

template <class... Args>
class ListenerList {
 public:
  using Callback = std::function<void(Args...)>;

  ListenerList() = default;
  // Copying a widget's event would share nothing sensible; events stay with their owner.
  ListenerList(const ListenerList&) = delete;
  ListenerList& operator=(const ListenerList&) = delete;

  ListenerHandle AddListener(Callback callback) {
    if (!callback) return {};
    auto entry = std::make_shared<Entry>();
    entry->id = ++lastId_;
    entry->callback = std::move(callback);
    entries_.push_back(std::move(entry));
    return {lastId_};
  }

  // False when the handle is not (or no longer) in the list.
  bool RemoveListener(ListenerHandle& handle) {
    bool found = false;
    for (auto& e : entries_)
      if (!e->removed && e->id == handle.id && handle.id != 0) {
        e->removed = true;
        found = true;
        break;
      }
    handle = {};
    Compact();
    return found;
  }

  void RemoveAllListeners() {
    for (auto& e : entries_) e->removed = true;
    Compact();
  }

  int listenerCount() const {
    int n = 0;
    for (const auto& e : entries_) n += e->removed ? 0 : 1;
    return n;
  }

  void Invoke(Args... args) {
    ++depth_;
    const size_t count = entries_.size();  // later additions wait for the next raise
    for (size_t i = 0; i < count && i < entries_.size(); ++i) {
      std::shared_ptr<Entry> entry = entries_[i];  // alive even if the list is compacted
      if (entry->removed) continue;
      // A listener's failure is logged; the listeners after it still run.
      try {
        entry->callback(args...);
      } catch (const std::exception& e) {
        Log::Exception("std::exception", std::string("in a listener: ") + e.what());
      }
    }
    --depth_;
    Compact();
  }

 private:
  struct Entry {
    std::uint64_t id = 0;
    Callback callback;
    bool removed = false;
  };

  // Only outside a raise, so indices stay valid while one runs.
  void Compact() {
    if (depth_ == 0) std::erase_if(entries_, [](const auto& e) { return e->removed; });
  }

  std::vector<std::shared_ptr<Entry>> entries_;
  std::uint64_t lastId_ = 0;
  int depth_ = 0;
};

}  // namespace engine
