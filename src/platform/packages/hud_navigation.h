// The HUD navigation package's scene-wide service: which camera the on-screen markers are placed for
// and which object (the player's character or car) their distances are measured from. The game
// changes both when control passes between the character and the car.
#pragma once

#include <optional>

#include "platform/view/camera.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace hd {

class Engine;

class HudNavigation : public Component {
 public:
  /// The camera the player sees through; markers are placed on its view.
  Ref<Camera> playerCamera;
  /// The object whose transform is the player's place: the character on foot, the car when driving.
  ObjectRef playerController;
  /// The UI object the markers are drawn in: in its place in the UI's drawing order, faded with its
  /// canvas groups, and not at all while it is inactive (so hiding the HUD hides them). Empty: under
  /// the whole UI.
  ObjectRef markerCanvas;

  void changePlayerCamera(Ref<Camera> camera) { playerCamera = camera; }
  void changePlayerController(ObjectRef controller) { playerController = controller; }

  /// World distance from the player controller to `target`, in world units. While that object is
  /// missing or inactive (another character is played), from the object of the enabled
  /// HudPlayerController (findEnabledPlayerController) when there is one; none while there is
  /// neither a player controller nor a marked player.
  std::optional<float> distanceFromPlayer(const SceneObject& target) const;
};

/// The scene's service: the first HudNavigation on an active object, depth-first; empty when none.
Ref<HudNavigation> findHudNavigation(const Engine& engine);

/// Registers the HUD navigation package's scene types (HudNavigation, HudPlayerController, HudMarker)
/// with the type registry (registerPlatformTypes calls it).
void registerHudNavigationTypes();

}  // namespace hd
