// Drawing a figure from its rig: the bones posed for this frame (figure_pose.h) from the Animator on
// its object (pace, talk, anger) and the RigLayers under it (each reaching its arm's hand for its
// target), each bone's solid as unit meshes, the head's face; a figure whose rig or look is missing
// is one plain capsule.
#pragma once

#include <vector>

#include "render/gl/frame_scene.h"

namespace hd {

class Figure;
class FrameLooks;
class SceneObject;

/// Appends `figure`'s drawing, posed by `looks`, to `out`. `Figure::hideHead` leaves out the head bone,
/// the bones under it and the face. `ofHead`, when given, gets one entry per draw appended: whether it
/// is of the head, what hangs from it or the face.
void appendFigure(const Figure& figure, FrameLooks& looks, std::vector<ShapeDraw>& out,
                  std::vector<bool>* ofHead = nullptr);

/// Whether `object` carries an enabled Figure that is drawn from its rig (the rig and look are there).
bool drawnFromRig(const SceneObject& object);

/// What a figure without its rig or look is drawn as: a grey capsule this tall.
inline constexpr float kPlainFigureHeight = 1.6f;

}  // namespace hd
