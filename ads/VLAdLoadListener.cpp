/*
 * Carries a load's result from whichever thread reports it to the advert queue, where the dialog's
 * hiding is scheduled and the caller's action runs.
 */
#include "ads/VLAdLoadListener.h"

#include "ads/AdManager.h"
#include "sdk/GlentSDK.h"

VLAdLoadListener::VLAdLoadListener(Action onAdLoadSuc, Action onAdLoadFail, bool isShowLoading, std::string)
    : onAdLoadSuc_(std::move(onAdLoadSuc)),
      onAdLoadFail_(std::move(onAdLoadFail)),
      isShowLoading_(isShowLoading),
      queue_(AdManager::TaskQueue()) {
  if (isShowLoading_) queue_->Post([] { Glentary::GlentSDK::ShowLoading(); });
}

void VLAdLoadListener::onSuccess() {
  WFAdLoadListener::onSuccess();
  Finish(onAdLoadSuc_);
}

void VLAdLoadListener::onFailed() {
  WFAdLoadListener::onFailed();
  Finish(onAdLoadFail_);
}

void VLAdLoadListener::Finish(const Action& action) {
  // One atomic step both tests and sets, so two results arriving together cannot both pass.
  if (answered_.exchange(true)) return;
  const bool hideLoading = isShowLoading_;
  // The delayed hide starts on the main thread, where routines may be started.
  queue_->Post([hideLoading, action] {
    if (hideLoading) AdManager::PostDelay([] { Glentary::GlentSDK::HideLoading(); }, 0.5f);
    if (action) action();
  });
}
