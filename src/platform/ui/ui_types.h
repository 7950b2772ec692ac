// Registers the UI component types (Rect, Text, Image, Button, ButtonShortcut, Slider, CanvasGroup,
// WorldSprite) and their scene fields with the type registry.
#pragma once

namespace hd {

/// Call once at start-up, before any scene loads.
void registerUiTypes();

}  // namespace hd
