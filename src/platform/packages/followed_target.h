// What a camera object's follow rig (ThirdPersonCamera or CarCamera) follows: the window captures the
// pointer for it, and the drawing leaves out the parts of the followed figure the camera came too
// close to.
#pragma once

namespace hd {

class SceneObject;

/// What the first enabled ThirdPersonCamera (else CarCamera) on `cameraObject` follows; null when it
/// carries none with a target.
SceneObject* followedTarget(const SceneObject& cameraObject);

}  // namespace hd
