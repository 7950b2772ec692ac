/*
 * Keeps the last tapped star between RateUs and Submit, which picks the store page or the "Rated"
 * preference from it.
 */
#include "frontend/rate_us_script.h"

#include "frontend/menu_links.h"
#include "frontend/sounds_controller.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/services/application.h"
#include "platform/ui/ui_image.h"

namespace game {

void RateUSScript::RateUs(int index) {
  temp = index;
  for (size_t j = 0; j < stars.size(); ++j)
    if (stars[j])
      if (auto image = stars[j]->getComponent<hd::Image>())
        image->overrideSprite = static_cast<int>(j) <= index ? RateUsSprite : NormalSprite;
  if (SoundsController::Instance) SoundsController::Instance->SpecialButtonSound();
}

void RateUSScript::Submit() {
  // The fourth star, index 3, is the first to open the store. Submitting without a tap counts as
  // index 0 and sets "Rated".
  if (temp >= kStoreRating)
    engine().app().openUrl(storePageLink(engine().app().config()));
  else
    engine().prefs().setInt("Rated", 1);
  object().setActive(false);
  if (SoundsController::Instance) SoundsController::Instance->ButtonSound();
}

void RateUSScript::CancelRateus() {
  object().setActive(false);
  if (SoundsController::Instance) SoundsController::Instance->ButtonSound();
}

}  // namespace game
