/*
 * Runs one registration function per subsystem in a fixed sequence, so that start-up code makes a
 * single call; a new subsystem's registration function has to be added to this list to run with
 * the rest.
 */
#include "platform/core/platform_types.h"

#include "platform/animation/animation_system.h"
#include "platform/audio/audio_system.h"
#include "platform/navigation/navigation_system.h"
#include "platform/packages/car_controller.h"
#include "platform/packages/character_controller.h"
#include "platform/packages/hud_navigation.h"
#include "platform/packages/virtual_input.h"
#include "platform/physics/physics_system.h"
#include "platform/ui/ui_system.h"
#include "platform/view/camera.h"

namespace hd {

void registerPlatformTypes() {
  registerUiTypes();
  registerCameraTypes();
  registerAudioTypes();
  registerAnimationTypes();
  registerPhysicsTypes();
  registerCharacterTypes();
  registerCarTypes();
  registerVirtualInputTypes();
  registerHudNavigationTypes();
  registerNavigationTypes();
}

}  // namespace hd
