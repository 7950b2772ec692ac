// Which kind of device the player used last (keyboard, mouse, gamepad, touch screen), read from the
// window's events, and what the HUD shows for each: the on-screen controls only for a touch screen;
// otherwise, beside an action, the key or pad button that does it ("E  Get in").
#pragma once

#include <SDL_events.h>
#include <optional>
#include <string>
#include <unordered_map>

namespace hd {

class KeyBindings;

enum class InputKind { Keyboard, Mouse, Gamepad, Touch };

/// The kind of input `event` is, when it is the player's: a key going down (not a repeat), a mouse
/// button, wheel or movement (not the ones SDL makes from touches), a pad button or a stick or
/// trigger pushed past a quarter, a finger on the screen. Anything else (key-ups, window events, a pad
/// coming back to rest) changes nothing.
std::optional<InputKind> inputKindOf(const SDL_Event& event);

/// How the HUD shows its on-screen controls (the ScreenControls): drawn, for a touch screen; or hidden,
/// each with a `prompt` shown as the key or button that does it ("A": what presses the virtual button
/// A) and the prompt.
struct ControlKeys {
  bool drawControls = true;
  std::unordered_map<std::string, std::string> byInput;
};

/// The keys of `kind`: the keyboard's action key (the player's binding, "E" by default) for a keyboard
/// or mouse, the south button "A" for a gamepad; the controls themselves for touch.
ControlKeys controlKeysFor(InputKind kind, const KeyBindings& keys);

}  // namespace hd
