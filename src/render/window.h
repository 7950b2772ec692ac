// The game's window: SDL2 with an OpenGL 3.3 core context, resizable, high-DPI aware (drawing happens at
// the drawable size, in pixels), presenting with vsync where the driver allows it and the player wants
// it. The full-screen key (F11 unless remapped) switches desktop full screen on and off. It keeps its
// last windowed size and place, for the settings to remember. Only the window path of the homeday
// command makes one; headless runs never touch SDL.
#pragma once

#include <functional>
#include <glm/vec2.hpp>
#include <glm/ext/vector_int2.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <SDL_scancode.h>

#include "render/input/input_kind.h"
#include "render/settings/desktop_settings.h"

struct SDL_Window;
typedef union SDL_Event SDL_Event;

namespace hd {

class GamepadDevice;
class KeyboardDevice;
class MouseLookDevice;

struct WindowOptions {
  std::string title = "Homeday";
  int width = 1280;
  int height = 720;
  /// Never shown (screenshots): nothing appears on the desktop.
  bool hidden = false;
};

/// How the player's settings open it.
struct WindowStart {
  /// Where its top left goes on the desktop (none: centred).
  std::optional<WindowPlace> place;
  /// Desktop full screen (not for a hidden window).
  bool fullscreen = false;
  bool vsync = true;
};

/// What happened since the previous poll.
struct WindowEvents {
  /// The window was closed (or the process was asked to stop).
  bool closeRequested = false;
  /// F12 went down.
  bool screenshotRequested = false;
  /// F3 was pressed: the debug view goes on or off.
  bool debugViewToggled = false;
  /// The full-screen key switched full screen.
  bool fullscreenToggled = false;
  /// The window lost or regained the keyboard focus (both, in that order, when it came back within
  /// one poll: the last change wins, see `hasFocus`).
  bool focusLost = false;
  bool focusGained = false;
  /// Where the left mouse button went down, in drawable pixels from the bottom left (y up), oldest first.
  std::vector<glm::vec2> clicks;
  /// The kind of the last of the player's inputs polled (inputKindOf), if there was one.
  std::optional<InputKind> lastInput;
};

class Window {
 public:
  /// Opens the window with its context current; null with `error` set when SDL or OpenGL 3.3 core
  /// cannot be had.
  static std::unique_ptr<Window> open(const WindowOptions& options, std::string& error, const WindowStart& start = {});
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  /// Handles pending events: key presses and releases go to `keyboard`, the pointer's movement while
  /// captured to `mouse`, and controller events (added, removed, buttons) to `gamepads` (each when not
  /// null); the keyboard's bindings say which keys toggle full screen and ask for a screenshot (the
  /// defaults, F11 and F12, without a keyboard); left clicks are collected (not while captured),
  /// closing asks to quit.
  WindowEvents pollEvents(KeyboardDevice* keyboard, GamepadDevice* gamepads = nullptr, MouseLookDevice* mouse = nullptr);
  /// Captures the pointer (hidden, held in the window, its movement reported as turns) or lets it go.
  /// Capturing is skipped while the window lacks the keyboard focus (the desktop's pointer stays free).
  void setPointerCaptured(bool captured);
  bool pointerCaptured() const { return captured_; }
  void toggleFullscreen();
  void setFullscreen(bool on);
  bool fullscreen() const;
  /// The size the window has when not full screen (now, or once full screen ends).
  void setWindowedSize(int width, int height);
  /// Vertical sync on or off (a driver without it presents at once either way).
  void setVsync(bool on);
  /// The size (window units) and place the window last had while it was not full screen.
  int windowedWidth() const { return windowedWidth_; }
  int windowedHeight() const { return windowedHeight_; }
  WindowPlace windowedPlace() const { return windowedPlace_; }
  /// True while the window has the keyboard focus.
  bool hasFocus() const;
  /// The size drawn at, in pixels (larger than the window's size on a high-DPI screen).
  void drawableSize(int& width, int& height) const;
  /// Shows what was drawn (waits for vsync when it is on).
  void swap();
  /// Every event pollEvents takes is shown to `listener` first (the UI's pointer, ui_pointer.h); an
  /// empty one stops that.
  void setEventListener(std::function<void(const SDL_Event&)> listener) { listener_ = std::move(listener); }
  /// While set, every key going down is offered to `catcher` first, and one it takes (returns true
  /// for) goes nowhere else (a key being remapped); an empty one stops that.
  void setKeyCatcher(std::function<bool(SDL_Scancode)> catcher) { keyCatcher_ = std::move(catcher); }
  /// A point in window units from the top left (where SDL and ImGui put the mouse) in drawable pixels
  /// from the bottom left (y up), at the centre of the window unit it is in.
  glm::vec2 toDrawablePixels(glm::vec2 windowUnits) const;
  SDL_Window* sdlWindow() const { return window_; }
  void* glContext() const { return context_; }

 private:
  Window(SDL_Window* window, void* context);
  void noteWindowedGeometry();

  SDL_Window* window_;
  void* context_;
  int windowedWidth_ = 0;
  int windowedHeight_ = 0;
  WindowPlace windowedPlace_;
  std::function<void(const SDL_Event&)> listener_;
  std::function<bool(SDL_Scancode)> keyCatcher_;
  bool captured_ = false;
};

/// Window::toDrawablePixels for a window of `windowSize` units drawn at `drawableSize` pixels (twice
/// the units on a 2x display); a size of 0 counts as 1:1.
glm::vec2 windowToDrawablePixels(glm::vec2 windowUnits, glm::ivec2 windowSize, glm::ivec2 drawableSize);

}  // namespace hd
