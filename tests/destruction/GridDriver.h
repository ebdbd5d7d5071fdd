#pragma once
// Test-only: plays the block side of a body part (damage, falls, host detach, disintegration)
// on a grid implementation and writes down everything observable, one line per event.

#include <functional>
#include <random>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "ReferenceBlockGrid.h"
#include "destruction/BlockGrid.h"

namespace grid_test {

using Quillmoor::Brakka::BlockGrid;
using grid_reference::ReferenceBlockGrid;

// One check's outcome in a shape both implementations can be reduced to.
struct Observed {
  bool held = false, evaluated = false, cut = false;
  std::vector<int> separated;
  std::vector<std::vector<int>> islands;
};

inline Observed Observe(const BlockGrid::BreakResult& r) {
  Observed o{r.held, r.evaluated, r.cut, r.separated, {}};
  for (int i = 0; i < r.IslandCount(); ++i) {
    const auto island = r.Island(i);
    o.islands.emplace_back(island.begin(), island.end());
  }
  return o;
}
inline Observed Observe(const ReferenceBlockGrid::Result& r) {
  return {r.held, r.evaluated, r.cut, r.separated, r.islands};
}

inline std::string Join(const std::vector<int>& v) {
  std::string s;
  for (std::size_t i = 0; i < v.size(); ++i) s += (i ? "," : "") + std::to_string(v[i]);
  return s;
}

// The part around the grid: the order of events of one broken block is
// check (separated blocks fall island by island, host told of a cut, OnBreakNotify),
// then the broken block itself falls.
template <class Grid>
class PartDriver {
 public:
  PartDriver(Grid& grid, std::uint32_t seed, int nestingPerAction)
      : grid_(grid),
        rng_(seed),
        nestingPerAction_(nestingPerAction),
        blocks_(std::max(1, static_cast<int>(grid.FlattenArray().size()))) {}

  std::vector<std::string> trace;
  bool destructible = true;
  // Chance (1 in n, 0 = never) that a fall reaches back into the part, as a collapse can.
  int reentryOdds = 0;

  // A fall (InitiateBreak without a parent); a block already fallen is skipped.
  void Fall(int b) {
    if (grid_.IsDestroyed(b)) return;
    grid_.SetDestroyed(b);
    trace.push_back("fall " + std::to_string(b));
    if (reentryOdds > 0 && nesting_ > 0 && Draw(reentryOdds) == 0) {
      --nesting_;
      switch (Draw(3)) {
        case 0: Damage(Target()); break;
        case 1: Detach(Target()); break;
        default: Disintegrate(); break;
      }
    }
  }

  // Damage that uses up the block's health.
  void Damage(int b) {
    if (grid_.IsDestroyed(b)) {
      trace.push_back("ignored " + std::to_string(b));
      return;
    }
    Check(b);
    Fall(b);
  }
  // The host detaches a block registered as a branch entry: it is checked, then only re-parented.
  void Detach(int b) { Check(b); }
  void Disintegrate() {
    trace.push_back("disintegrate");
    grid_.ForEachOccupiedCell([this](int b) { Fall(b); });
  }

  void Check(int b) {
    const Observed o = Observe(grid_.CheckForBreak(b, destructible, [this](int x) { Fall(x); }));
    std::ostringstream line;
    line << "check " << b << " held=" << o.held << " evaluated=" << o.evaluated << " cut=" << o.cut
         << " sep=[" << Join(o.separated) << "] islands=";
    for (const auto& island : o.islands) line << "[" << Join(island) << "]";
    trace.push_back(line.str());
    if (!o.evaluated) return;
    if (o.cut) trace.push_back("host notified");
    if (grid_.HasFullSeperation()) trace.push_back("OnBreakNotify");
  }

  void State() {
    std::ostringstream line;
    line << "state blocks=" << grid_.GetBlockCount() << " occupied=" << grid_.OccupiedCellCount()
         << " full=" << grid_.HasFullSeperation() << " cells=" << Join(grid_.FlattenArray());
    trace.push_back(line.str());
  }

  // One random action of a long game on this part.
  void RandomAction() {
    nesting_ = nestingPerAction_;
    const int p = Draw(100);
    const int b = Draw(Blocks());
    if (p < 78) {
      Damage(Target());
    } else if (p < 86) {
      Detach(Target());
    } else if (p < 90) {
      Fall(b);  // dropped from elsewhere (the whole giant breaking), no check
    } else if (p < 91) {
      Disintegrate();
    } else if (p < 94) {
      destructible = !destructible;
      trace.push_back(destructible ? "destructible on" : "destructible off");
    } else {
      const auto pos = grid_.FindChildPosition(b);
      trace.push_back("position " + std::to_string(b) + " " + std::to_string(pos.x) + "," +
                      std::to_string(pos.y) + "," + std::to_string(pos.z));
    }
    State();
  }

 private:
  int Blocks() const { return blocks_; }
  // Mostly a block that still stands in the grid, so the checks have work to do; now and then
  // any number, so fallen, missing and unknown blocks are tried too.
  int Target() {
    if (Draw(10) == 0) return Draw(Blocks());
    standing_.clear();
    for (int b : grid_.FlattenArray())
      if (b >= 0 && !grid_.IsDestroyed(b)) standing_.push_back(b);
    if (standing_.empty()) return Draw(Blocks());
    return standing_[static_cast<std::size_t>(Draw(static_cast<int>(standing_.size())))];
  }
  int Draw(int n) { return static_cast<int>(rng_() % static_cast<std::uint32_t>(n)); }

  Grid& grid_;
  std::mt19937 rng_;
  int nestingPerAction_;
  int nesting_ = 0;
  std::vector<int> standing_;
  int blocks_;  // block numbers drawn from 0..blocks_-1 (every grid numbers its blocks below its cell count)
};

}  // namespace grid_test
