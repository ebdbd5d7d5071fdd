#pragma once
// The load listener the advert callers hand to the loader: it shows the loading dialog while
// asked to, and brings the load's one result back to the main thread through the advert queue
// (the dialog is hidden 0.5 s of game time after the result). A repeated result is ignored.
#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "ads/AdTaskQueue.h"
#include "sdk/WFAdListeners.h"

class VLAdLoadListener : public Velmo::WFAdLoadListener {
 public:
  using Action = std::function<void()>;
  // Made on the main thread.
  VLAdLoadListener(Action onAdLoadSuc, Action onAdLoadFail, bool isShowLoading, std::string position);
  void onSuccess() override;
  void onFailed() override;

 private:
  void Finish(const Action& action);

  Action onAdLoadSuc_, onAdLoadFail_;
  bool isShowLoading_;
  std::shared_ptr<AdTaskQueue> queue_;
  std::atomic<bool> answered_{false};
};
