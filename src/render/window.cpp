/*
 * Opens an SDL window with an OpenGL 3.3 core context, turns SDL's event queue into a WindowEvents
 * record and calls on the input devices, and shows finished frames. Window::open goes through the
 * steps that can fail and builds a Window only once both handles exist, so the methods use them
 * without null checks. The size and place outside full screen are noted at construction, on window
 * events and just before full screen starts. Pointer capture decides whether mouse motion or left
 * clicks are passed on.
 */
#include "render/window.h"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>

#include "render/input/gamepad_device.h"
#include "render/input/keyboard_device.h"
#include "render/input/mouse_look_device.h"

namespace hd {
namespace {

// Used when pollEvents gets no keyboard, so the full screen and screenshot keys still work.
const KeyBindings kDefaultKeys;

constexpr const char* kNoDesktop =
    "cannot open a window: no desktop to show it on (neither DISPLAY nor WAYLAND_DISPLAY leads to one)";

// A variable that is set but empty counts as unset.
bool isSet(const char* variable) {
  const char* value = std::getenv(variable);
  return value && *value;
}

// Whether a desktop could be there, looked for as SDL's X11 and Wayland drivers look: DISPLAY,
// WAYLAND_DISPLAY, or Wayland's default socket. Without any SDL need not start at all; its Wayland
// probe would print a complaint of its own about the missing runtime folder.
bool desktopMayBeThere() {
  if (isSet("DISPLAY") || isSet("WAYLAND_DISPLAY")) return true;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  std::error_code ec;
  return runtime && *runtime && std::filesystem::exists(std::filesystem::path(runtime) / "wayland-0", ec);
}

}  // namespace

// Each failure fills `error`, undoes the steps already taken in reverse order and returns null.
std::unique_ptr<Window> Window::open(const WindowOptions& options, std::string& error, const WindowStart& start) {
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  if (!asked && !desktopMayBeThere()) {
    error = kNoDesktop;
    return nullptr;
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return nullptr;
  }
  // Without a desktop SDL falls back to drivers that show nothing; the game would then run unseen.
  const std::string driver = SDL_GetCurrentVideoDriver();
  // A driver that shows nothing is accepted only when SDL_VIDEODRIVER names it: "dummy" asked for
  // and "dummy" running goes on, while "dummy" running unasked is an error.
  if ((driver == "offscreen" || driver == "dummy") && !(asked && driver == asked)) {
    error = kNoDesktop;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  // SDL reads these attributes when it creates the window and the context, so they must be set
  // before both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  // Frames are drawn off-screen (render_target.h, multisampled unless the driver is a software
  // renderer); the window only shows them, so it needs no depth buffer.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  const int x = start.place ? start.place->x : static_cast<int>(SDL_WINDOWPOS_CENTERED);
  const int y = start.place ? start.place->y : static_cast<int>(SDL_WINDOWPOS_CENTERED);
  SDL_Window* window = SDL_CreateWindow(options.title.c_str(), x, y, options.width, options.height, flags);
  if (!window) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  SDL_GLContext context = SDL_GL_CreateContext(window);
  if (!context) {
    error = std::string("cannot get an OpenGL 3.3 core context: ") + SDL_GetError();
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  // From here the Window owns both handles, and its destructor releases them.
  std::unique_ptr<Window> out(new Window(window, context));
  // The swap interval applies to the current context, which SDL_GL_CreateContext has just made
  // this one.
  out->setVsync(start.vsync);
  // The constructor has noted the windowed size and place by now. A hidden window stays windowed,
  // as full screen is skipped for it.
  if (start.fullscreen && !options.hidden) out->setFullscreen(true);
  return out;
}

Window::Window(SDL_Window* window, void* context) : window_(window), context_(context) { noteWindowedGeometry(); }

void Window::noteWindowedGeometry() {
  // In these states the size and place are not those to go back to, so the last noted ones are
  // kept.
  if (fullscreen() || (SDL_GetWindowFlags(window_) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED))) return;
  SDL_GetWindowSize(window_, &windowedWidth_, &windowedHeight_);
  SDL_GetWindowPosition(window_, &windowedPlace_.x, &windowedPlace_.y);
}

Window::~Window() {
  // The context goes before the window it was made for. SDL_Quit then ends every SDL subsystem,
  // not just video, so other SDL users must have finished by this point.
  SDL_GL_DeleteContext(context_);
  SDL_DestroyWindow(window_);
  SDL_Quit();
}

glm::vec2 Window::toDrawablePixels(glm::vec2 windowUnits) const {
  int windowWidth = 0, windowHeight = 0, width = 0, height = 0;
  SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
  drawableSize(width, height);
  return windowToDrawablePixels(windowUnits, {windowWidth, windowHeight}, {width, height});
}

// Converts a mouse position, y down from the top, to pixels with y up from the bottom. A window
// size of 0 in one direction scales that direction by 1 instead of dividing by zero.
glm::vec2 windowToDrawablePixels(glm::vec2 windowUnits, glm::ivec2 windowSize, glm::ivec2 drawableSize) {
  // Window units are larger than pixels on a high-DPI screen.
  const float sx = windowSize.x > 0 ? static_cast<float>(drawableSize.x) / static_cast<float>(windowSize.x) : 1.0f;
  const float sy = windowSize.y > 0 ? static_cast<float>(drawableSize.y) / static_cast<float>(windowSize.y) : 1.0f;
  // The half aims at the middle of the window unit. In an 800 × 600 window with 1600 × 1200
  // pixels, (0, 0) becomes (1, 1199).
  return {(windowUnits.x + 0.5f) * sx, static_cast<float>(drawableSize.y) - (windowUnits.y + 0.5f) * sy};
}

void Window::setPointerCaptured(bool captured) {
  // Without input focus a request to capture becomes a release, so the pointer is not held for a
  // window in the background.
  if (captured && !(SDL_GetWindowFlags(window_) & SDL_WINDOW_INPUT_FOCUS)) captured = false;
  if (captured == captured_) return;
  if (SDL_SetRelativeMouseMode(captured ? SDL_TRUE : SDL_FALSE) != 0) return;  // not supported: stays free
  // Updated only after SDL has agreed, so captured_ tells the real mode and a failed switch is
  // tried again at the next call.
  captured_ = captured;
}

// Empties the queue and returns what happened since the last call. Any of the devices may be null;
// their events are then dropped.
WindowEvents Window::pollEvents(KeyboardDevice* keyboard, GamepadDevice* gamepads, MouseLookDevice* mouse) {
  WindowEvents events;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    // The listener sees each event before it is handled here, including keys the catcher takes
    // below.
    if (listener_) listener_(e);
    if (const std::optional<InputKind> kind = inputKindOf(e)) events.lastInput = kind;
    switch (e.type) {
      case SDL_QUIT: events.closeRequested = true; break;
      case SDL_KEYDOWN: {
        const SDL_Scancode key = e.key.keysym.scancode;
        // A fresh press the catcher accepts goes no further. Repeats are not offered to it, and
        // the key's release still reaches the keyboard.
        if (keyCatcher_ && !e.key.repeat && keyCatcher_(key)) break;
        const std::optional<KeyAction> action = (keyboard ? keyboard->bindings() : kDefaultKeys).actionOf(key);
        if (action == KeyAction::Fullscreen) {
          // Without this check, holding the key down would keep switching back and forth.
          if (!e.key.repeat) {
            toggleFullscreen();
            events.fullscreenToggled = true;
          }
        } else if (action == KeyAction::Screenshot) {
          if (!e.key.repeat) events.screenshotRequested = true;
        } else if (key == SDL_SCANCODE_F3) {
          // Flipped instead of set, so two presses within one call cancel out.
          if (!e.key.repeat) events.debugViewToggled = !events.debugViewToggled;
        } else if (keyboard) {
          keyboard->keyDown(key, e.key.repeat != 0);
        }
        break;
      }
      case SDL_KEYUP:
        if (keyboard) keyboard->keyUp(e.key.keysym.scancode);
        break;
      case SDL_MOUSEMOTION:
        if (captured_ && mouse) mouse->moved(e.motion.xrel, e.motion.yrel);
        break;
      case SDL_MOUSEBUTTONDOWN:
        // While the pointer is captured its position means nothing on the screen, so clicks are
        // not recorded.
        if (e.button.button == SDL_BUTTON_LEFT && !captured_)
          events.clicks.push_back(toDrawablePixels({static_cast<float>(e.button.x), static_cast<float>(e.button.y)}));
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
          // Releases made while another window has the focus do not arrive here, so held keys
          // would otherwise stay down.
          if (keyboard) keyboard->releaseAll();
          events.focusLost = true;
          setPointerCaptured(false);
        } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
          events.focusGained = true;
        } else if (e.window.event == SDL_WINDOWEVENT_MOVED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
          noteWindowedGeometry();
        }
        break;
      case SDL_CONTROLLERDEVICEADDED:
      case SDL_CONTROLLERDEVICEREMOVED:
      case SDL_CONTROLLERBUTTONDOWN:
        if (gamepads) gamepads->handleEvent(e);
        break;
      default: break;
    }
  }
  return events;
}

void Window::toggleFullscreen() { setFullscreen(!fullscreen()); }

void Window::setFullscreen(bool on) {
  if (on == fullscreen()) return;
  // Must come before the switch, as noteWindowedGeometry ignores a full screen window.
  if (on) noteWindowedGeometry();
  SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

// SDL's desktop flag contains the plain full screen bit, so this is true for either kind of full
// screen.
bool Window::fullscreen() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; }

void Window::setWindowedSize(int width, int height) {
  // Stored directly because noteWindowedGeometry would not record the new size during full screen.
  windowedWidth_ = width;
  windowedHeight_ = height;
  SDL_SetWindowSize(window_, width, height);  // while full screen, SDL keeps it for when that ends
}

void Window::setVsync(bool on) { SDL_GL_SetSwapInterval(on ? 1 : 0); }

bool Window::hasFocus() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_INPUT_FOCUS) != 0; }

// In pixels, which can be more than the window's own units on a high-DPI screen.
void Window::drawableSize(int& width, int& height) const { SDL_GL_GetDrawableSize(window_, &width, &height); }

void Window::swap() { SDL_GL_SwapWindow(window_); }

}  // namespace hd
