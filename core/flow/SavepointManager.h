/*
 * Defines a level position as a (subscene, savepoint) pair, and the interface through which a
 * scene object reports its own pair. The ordering helpers and operators go through CompareTo,
 * while equality compares the same two fields, so the two agree. The manager class adds no set-up
 * or shutdown work of its own.
 */
#pragma once
// Scopes the level-position types; the (subscene, savepoint) index is the payload of the
// load, respawn and unload logic events.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/kit/PersistentBehaviour.h"

namespace engine {
class GameObject;
}

namespace Korvane {

class SavepointManager : public PersistentBehaviour<SavepointManager> {
 public:
  // A default-constructed index is (0, 0), which equals Start and is valid; use Unknown to say
  // that no position is set.
  struct SavepointIndex {
    std::int32_t subscene = 0;
    std::int32_t savepoint = 0;

    constexpr SavepointIndex() = default;
    constexpr SavepointIndex(std::int32_t subsceneIndex, std::int32_t savepointIndex)
        : subscene(subsceneIndex), savepoint(savepointIndex) {}

    // Only declared here, because the struct is still incomplete inside its own body; the
    // constexpr definitions follow the outer class.
    static const SavepointIndex Unknown;
    static const SavepointIndex Start;
    static const SavepointIndex End;

    // Either field at -1 makes the index invalid.
    constexpr bool IsValid() const { return subscene != -1 && savepoint != -1; }
    // -1, 0 or 1; subscene first, then savepoint.
    constexpr int CompareTo(const SavepointIndex& other) const {
      // Compares instead of subtracting, which could overflow. The subscene decides first, so (1,
      // 9) comes before (2, 0).
      if (subscene != other.subscene) return subscene < other.subscene ? -1 : 1;
      if (savepoint != other.savepoint) return savepoint < other.savepoint ? -1 : 1;
      return 0;
    }
    static constexpr bool IsGreater(const SavepointIndex& l, const SavepointIndex& r) { return l.CompareTo(r) > 0; }
    static constexpr bool IsLesser(const SavepointIndex& l, const SavepointIndex& r) { return l.CompareTo(r) < 0; }
    static constexpr bool IsEqual(const SavepointIndex& l, const SavepointIndex& r) { return l.CompareTo(r) == 0; }
    constexpr bool operator==(const SavepointIndex&) const = default;
    constexpr bool operator<(const SavepointIndex& o) const { return CompareTo(o) < 0; }
    constexpr bool operator<=(const SavepointIndex& o) const { return CompareTo(o) <= 0; }
    constexpr bool operator>(const SavepointIndex& o) const { return CompareTo(o) > 0; }
    constexpr bool operator>=(const SavepointIndex& o) const { return CompareTo(o) >= 0; }
    std::size_t GetHashCode() const;

    // "(subscene, savepoint)"
    std::string ToString() const;
    // Reads what ToString writes; nothing (logged) for text that is not "(a, b)" with two
    // decimal integers.
    static std::optional<SavepointIndex> Parse(std::string_view text);
  };

  class ISavepointIndexed {
   public:
    virtual ~ISavepointIndexed() = default;
    virtual int SubsceneIndex() const = 0;
    virtual int SavepointIndex() const = 0;
    virtual engine::GameObject& gameObject() const = 0;
  };

 protected:
  void Initialize() override {}
  void Shutdown() override {}
};

// Sorts before Start because -1 < 0, so an ordering test alone does not filter it out; IsValid
// does.
inline constexpr SavepointManager::SavepointIndex SavepointManager::SavepointIndex::Unknown{-1, -1};
inline constexpr SavepointManager::SavepointIndex SavepointManager::SavepointIndex::Start{0, 0};
// Sorts after every index whose subscene is below 999, but (999, 1) would still come after it.
inline constexpr SavepointManager::SavepointIndex SavepointManager::SavepointIndex::End{999, 0};

}  // namespace Korvane
