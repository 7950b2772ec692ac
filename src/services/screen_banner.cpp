/*
 * Forwards activation and deactivation to the shared ads manager, doing nothing while no instance
 * exists.
 */
#include "services/screen_banner.h"

#include "services/ads_manager.h"

namespace game {

void ScreenBanner::onActivate() {
  if (AdsManager::Instance) AdsManager::Instance->ShowNativeBanner();
}

void ScreenBanner::onDeactivate() {
  if (AdsManager::Instance) AdsManager::Instance->HideNativeBanner();
}

}  // namespace game
