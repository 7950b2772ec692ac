// Calls from the level spine and the menu into classes that are not in the build yet: the ads.
// Each helper names the class it waits for and carries the call it stands for; once that class lands,
// the call replaces the helper at its call site. Until then each one does what the call does when the
// service is absent from the scene.
#pragma once

#include <string>

#include "platform/core/ref.h"

namespace game {
namespace pending {

// waits for AdsManager: if (AdsManager::Instance) AdsManager::Instance->ShowInterstitialAd();
inline void showInterstitialAd() {}
// waits for AdsManager: if (AdsManager::Instance) AdsManager::Instance->ShowRewardedAd();
inline void showRewardedAd() {}
// The main menu's calls, made without a check: the menu needs the service before its first frame.
// waits for AdsManager: AdsManager::Instance->ShowInterstitialAd();
inline void menuShowInterstitialAd() {}
// waits for AdsManager: AdsManager::Instance->ShowRewardedAd();
inline void menuShowRewardedAd() {}
// The analytics forwarding. It calls through AdsManager::Instance, so an absent AdsManager throws
// MissingReference like an absent analytics handler behind it; GameManager catches both.
// waits for AdsManager: AdsManager::Instance->LevelStartAnalytics(level);
inline void levelStartAnalytics(int /*level*/) { throw hd::MissingReference("AdsManager is not in the build"); }
// waits for AdsManager: AdsManager::Instance->LevelCompleteAnalytics(level);
inline void levelCompleteAnalytics(int /*level*/) { throw hd::MissingReference("AdsManager is not in the build"); }
// waits for AdsManager: AdsManager::Instance->LevelFailAnalytics(level);
inline void levelFailAnalytics(int /*level*/) { throw hd::MissingReference("AdsManager is not in the build"); }
// waits for AdsManager: AdsManager::Instance->BackToHomeAnalytics(level);
inline void backToHomeAnalytics(int /*level*/) { throw hd::MissingReference("AdsManager is not in the build"); }

}  // namespace pending
}  // namespace game
