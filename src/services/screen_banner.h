// On a screen's object: asks for a fresh native banner each time the screen becomes active and hides
// it when the screen goes away, through AdsManager.
#pragma once

#include "platform/core/component.h"

namespace game {

class ScreenBanner : public hd::Component {
 public:
  void onActivate() override;
  void onDeactivate() override;
};

}  // namespace game
