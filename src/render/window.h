// The game's window: SDL2 with an OpenGL 3.3 core context, resizable, high-DPI aware (drawing happens at
// the drawable size, in pixels), presenting with vsync where the driver allows it. F11 switches desktop
// full screen on and off. Only the window path of the homeday command makes one; headless runs never
// touch SDL.
#pragma once

#include <functional>
#include <glm/vec2.hpp>
#include <memory>
#include <string>
#include <vector>

struct SDL_Window;
typedef union SDL_Event SDL_Event;

namespace hd {

class GamepadDevice;
class KeyboardDevice;

struct WindowOptions {
  std::string title = "Homeday";
  int width = 1280;
  int height = 720;
  /// Never shown (screenshots): nothing appears on the desktop.
  bool hidden = false;
};

/// What happened since the previous poll.
struct WindowEvents {
  /// The window was closed (or the process was asked to stop).
  bool closeRequested = false;
  /// F12 went down.
  bool screenshotRequested = false;
  /// F3 was pressed: the debug view goes on or off.
  bool debugViewToggled = false;
  /// Where the left mouse button went down, in drawable pixels from the bottom left (y up), oldest first.
  std::vector<glm::vec2> clicks;
};

class Window {
 public:
  /// Opens the window with its context current; null with `error` set when SDL or OpenGL 3.3 core
  /// cannot be had.
  static std::unique_ptr<Window> open(const WindowOptions& options, std::string& error);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  /// Handles pending events: key presses and releases go to `keyboard` and controller events (added,
  /// removed, buttons) to `gamepads` (each when not null), F11 toggles full screen, F12 asks for a
  /// screenshot, left clicks are collected, closing asks to quit.
  WindowEvents pollEvents(KeyboardDevice* keyboard, GamepadDevice* gamepads = nullptr);
  void toggleFullscreen();
  /// The size drawn at, in pixels (larger than the window's size on a high-DPI screen).
  void drawableSize(int& width, int& height) const;
  /// Shows what was drawn (waits for vsync when it is on).
  void swap();
  /// Every event pollEvents takes is shown to `listener` first (the UI's pointer, ui_pointer.h); an
  /// empty one stops that.
  void setEventListener(std::function<void(const SDL_Event&)> listener) { listener_ = std::move(listener); }
  /// A point in window units from the top left (where SDL and ImGui put the mouse) in drawable pixels
  /// from the bottom left (y up), at the centre of the window unit it is in.
  glm::vec2 toDrawablePixels(glm::vec2 windowUnits) const;
  SDL_Window* sdlWindow() const { return window_; }
  void* glContext() const { return context_; }

 private:
  Window(SDL_Window* window, void* context) : window_(window), context_(context) {}
  SDL_Window* window_;
  void* context_;
  std::function<void(const SDL_Event&)> listener_;
};

}  // namespace hd
