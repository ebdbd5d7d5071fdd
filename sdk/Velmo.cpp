#include "sdk/Velmo.h"

#include "engine/core/GameObject.h"
#include "engine/core/MainThreadDispatcherComponent.h"
#include "engine/core/Runtime.h"
#include "sdk/LogUtil.h"
#include "sdk/PrivacyChoices.h"

namespace Velmo {

namespace {
struct Root : engine::RuntimeService {
  std::unique_ptr<Velmo> root;
};
}  // namespace

Velmo& Velmo::Instance() {
  Root& holder = engine::Runtime::Current().Service<Root>();
  if (!holder.root) holder.root = std::make_unique<Velmo>(engine::AndroidJavaClass(kCoreClass));
  return *holder.root;
}

Velmo::Velmo(engine::AndroidJavaClass dastra) : dastra_(std::move(dastra)) {
  // The logger starts here, on the main thread, rather than on whichever SDK thread logs first.
  LogUtil::Init();
  auto* dispatcher = engine::GameObject::Create()->AddComponent<engine::MainThreadDispatcherComponent>();
  dispatcher_ = dispatcher->queue();
  usage_ = std::make_unique<::Velmo::Usage>(dastra_);
  ads_ = std::make_unique<::Velmo::Ads>(dastra_, dispatcher_);
  abtest_ = std::make_unique<::Velmo::ABTest>();
  // The player's privacy choices hold from the SDK's start, not only once the panel opens.
  Korvane::PrivacyChoices::PassToSdk();
}

}  // namespace Velmo
