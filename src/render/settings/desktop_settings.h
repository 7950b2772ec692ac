// The player's desktop settings: volumes, the window (full screen, its last size and place), vertical
// sync, the frame cap and the render scale, pausing when the window loses the focus, and the keys. They belong to this
// desktop, not to the game's progress: the game's own sound switches stay as its rules have them, and
// the volumes here scale what those switches let through. Stored by settings_file.h.
#pragma once

#include <array>
#include <optional>

#include "render/settings/key_bindings.h"
#include "render/settings/render_scale.h"

namespace hd {

/// The frame caps offered, in frames a second; 0 is none.
inline constexpr std::array<int, 4> kFrameCaps = {30, 60, 120, 0};

struct WindowPlace {
  int x = 0;
  int y = 0;
  bool operator==(const WindowPlace&) const = default;
};

struct DesktopSettings {
  /// 0-100 each; what is heard is master × music (or effects) of what the game plays.
  int masterVolume = 100;
  int musicVolume = 100;
  int effectsVolume = 100;
  bool fullscreen = false;
  /// The windowed size, in window units, and where the window was last (none: centred).
  int windowWidth = 1280;
  int windowHeight = 720;
  std::optional<WindowPlace> windowPlace;
  bool vsync = true;
  /// One of kFrameCaps.
  int frameCap = 0;
  /// One of kRenderScales: percent of each side the 3D image is drawn at, or kRenderScaleAuto.
  int renderScale = kRenderScaleAuto;
  bool pauseOnFocusLoss = true;
  KeyBindings keys;

  bool operator==(const DesktopSettings&) const = default;
};

}  // namespace hd
