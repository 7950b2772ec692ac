/*
 * Gathers the registration functions of the platform's areas behind one call, with UI first and
 * navigation last. An area's types reach the registry through this call only if its own function
 * is listed here.
 */
#include "platform/platform_types.h"

#include "platform/animation_types.h"
#include "platform/audio_types.h"
#include "platform/camera_types.h"
#include "platform/packages/character_car_types.h"
#include "platform/packages/hud_navigation_types.h"
#include "platform/packages/virtual_input_types.h"
#include "platform/navigation_types.h"
#include "platform/physics_types.h"
#include "platform/ui_types.h"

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
