#include "platform/core/platform_types.h"

#include "platform/animation/animation_types.h"
#include "platform/audio/audio_types.h"
#include "platform/view/camera_types.h"
#include "platform/packages/character_car_types.h"
#include "platform/packages/hud_navigation_types.h"
#include "platform/packages/virtual_input_types.h"
#include "platform/navigation/navigation_types.h"
#include "platform/physics/physics_types.h"
#include "platform/ui/ui_types.h"

namespace hd {

void registerPlatformTypes() {
  registerUiTypes();
  registerCameraTypes();
  registerAudioTypes();
  registerAnimationTypes();
  registerPhysicsTypes();
  registerCharacterCarTypes();
  registerVirtualInputTypes();
  registerHudNavigationTypes();
  registerNavigationTypes();
}

}  // namespace hd
