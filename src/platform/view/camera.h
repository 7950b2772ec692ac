// A camera: clip distances, field of view and a depth that orders drawing. Every active camera draws
// the full screen, in ascending depth, so the last one drawn is what is seen; UI draws over all.
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace hd {

class Engine;

class Camera : public Component {
 public:
  /// Nothing farther than this is drawn, in world units.
  float farClip = 1000.0f;
  /// Nothing nearer than this is drawn, in world units.
  float nearClip = 0.3f;
  /// Vertical field of view in degrees.
  float fieldOfView = 60.0f;
  /// Drawing order: lower depths draw first.
  float depth = 0.0f;
};

/// The enabled cameras on active objects, in the order they draw: ascending depth, ties in
/// depth-first order of their objects (then component order). The last one is what is seen.
std::vector<Ref<Camera>> camerasInDrawOrder(const Engine& engine);

/// Registers what a window draws a scene with (Camera, Light, Shape) and their scene fields with the
/// type registry (registerPlatformTypes calls it).
void registerCameraTypes();

}  // namespace hd
