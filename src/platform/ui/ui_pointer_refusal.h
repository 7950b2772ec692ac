// Why the pointer (a click, a drag, a shortcut standing for one) cannot use a UI control, and what a
// control drawn under others cannot be reached through: the rules a Button's clicks and a Slider's
// drags share.
#pragma once

#include <glm/vec2.hpp>
#include <string>
#include <string_view>

#include "platform/ui/ui_rect.h"

namespace hd {

class Component;
class Engine;
class SceneObject;

/// The screen UI is measured on where no window says otherwise (a shortcut's press): the window's
/// reference screen at 16:9. Full-screen panels cover the same controls at any shape.
inline constexpr PixelRect kUiReferenceScreen{0.0f, 0.0f, 1280.0f, 720.0f};

/// Why the pointer cannot use `control` (a Button or a Slider, named `typeName` in the message), in
/// the order checked: its object inactive, being destroyed, the component disabled, not
/// `interactable`, under a blocking canvas group; empty when it can.
std::string pointerRefusal(const Component& control, std::string_view typeName, bool interactable);

/// The first object drawn over `below` at `point` (in the units of `screen`): later than `below` in
/// drawing order (depth first from the roots) and not inside it, active, with a Rect holding the point
/// on `screen` and an enabled Image that can be seen there (its colour's alpha times the canvas groups'
/// above it is more than 0). Null when nothing covers the point: a panel shown over a control takes
/// the pointer's press before the control can, a transparent one (a finished fade) does not.
const SceneObject* uiCoverAt(const Engine& engine, const SceneObject& below, glm::vec2 point, const PixelRect& screen);

}  // namespace hd
