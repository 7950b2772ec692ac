/*
 * Sorts one SDL event by the device it came from and picks the labels to show for that device.
 * Neither function keeps state, so the caller has to remember the last kind and ask for the labels
 * again when the kind or the bindings change.
 */
#include "render/input/input_kind.h"

#include <cstdlib>

#include "render/settings/key_bindings.h"

namespace hd {
namespace {

// A stick or trigger pushed this far (of 32767) is the player's; less is a pad lying at rest.
constexpr int kAxisPush = 32767 / 4;

}  // namespace

std::optional<InputKind> inputKindOf(const SDL_Event& event) {
  switch (event.type) {
    // A key left held down keeps sending repeats; counting them would take the kind back from a
    // pad used meanwhile.
    case SDL_KEYDOWN: return event.key.repeat ? std::nullopt : std::optional(InputKind::Keyboard);
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: return event.button.which == SDL_TOUCH_MOUSEID ? std::nullopt : std::optional(InputKind::Mouse);
    case SDL_MOUSEMOTION: return event.motion.which == SDL_TOUCH_MOUSEID ? std::nullopt : std::optional(InputKind::Mouse);
    case SDL_MOUSEWHEEL: return event.wheel.which == SDL_TOUCH_MOUSEID ? std::nullopt : std::optional(InputKind::Mouse);
    case SDL_CONTROLLERBUTTONDOWN: return InputKind::Gamepad;
    case SDL_CONTROLLERAXISMOTION:
      // Both directions count: the threshold is 32767 / 4 = 8191, so -8191 passes and 8190 does
      // not.
      return std::abs(static_cast<int>(event.caxis.value)) >= kAxisPush ? std::optional(InputKind::Gamepad) : std::nullopt;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION: return InputKind::Touch;
    default: return std::nullopt;
  }
}

ControlKeys controlKeysFor(InputKind kind, const KeyBindings& keys) {
  ControlKeys out;
  out.drawControls = kind == InputKind::Touch;
  switch (kind) {
    case InputKind::Keyboard:
    case InputKind::Mouse: out.byInput["A"] = keyName(keys.key(KeyAction::Action)); break;
    case InputKind::Gamepad: out.byInput["A"] = "A"; break;
    case InputKind::Touch: break;
  }
  return out;
}

}  // namespace hd
