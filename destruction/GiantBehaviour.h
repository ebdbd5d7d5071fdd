#pragma once
// The base of the giants' behaviour components: listens to its body parts' falls and to the
// play logic's run events while it is enabled, and holds the win rule every winning part shares.

#include <functional>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/kit/MulticastAction.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Transform;
}
namespace Quillmoor::Brakka {
class BlockDestructionParent;
}

class GiantBehaviour : public engine::Component {
 public:
  void OnEnable() override { Listen(); }
  void OnDisable() override { StopListening(); }
  void OnDestroy() override { StopListening(); }

 protected:
  // Called on every enable: add the listeners here.
  virtual void Listen() {}

  // While enabled, `handler` runs when `part` falls or is carried along. A part left unset in
  // the scene is logged by its field name and never calls.
  void ListenToBreak(const engine::Ref<Quillmoor::Brakka::BlockDestructionParent>& part, std::string_view field,
                     std::function<void()> handler);
  // While enabled, `handler` runs on each raise of a run event that outlives the level.
  template <class... Args>
  void ListenTo(Korvane::MulticastAction<Args...>& event, std::type_identity_t<std::function<void(Args...)>> handler) {
    int handle = event.Add(std::move(handler));
    stopListening_.push_back([&event, handle]() mutable { event.Remove(handle); });
  }
  void StopListening();

  // The winning part fell: the play logic wins the run, once and only while it is not lost.
  // Without play logic (a giant on its own) nothing is won.
  void TakeWin() const;

  // One step of a limb swing (see SwingPhase) at game time while `canMove`. A pose or pivot
  // left unset stops the swing for good, logged.
  void Swing(bool& canMove, const engine::Ref<engine::Transform>& pivot, const engine::Ref<engine::Transform>& begin,
             const engine::Ref<engine::Transform>& end, float k, std::string_view what);

  // Logs that a scene reference of this component is missing.
  void LogMissing(std::string_view field) const;

 private:
  std::vector<std::function<void()>> stopListening_;
};
