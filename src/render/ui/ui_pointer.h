// The mouse as the UI reads it, through Dear ImGui's SDL2 back end: the window's events are forwarded
// to it, and once a frame it gives the pointer's position and whether the left button is down (ImGui's
// IO then keeps hover, press and drag state from them for the frame's ImGui::NewFrame). ImGui's
// settings file lives in the data folder. Clicks on buttons take their own path (Window::pollEvents'
// clicks and buttonAt); this serves what needs the button held, such as dragging sliders.
#pragma once

#include <filesystem>
#include <glm/vec2.hpp>
#include <string>

namespace hd {

class Window;

class UiPointer {
 public:
  /// Needs the UI renderer's ImGui context (ui_renderer.h) made before it, and outlives neither it nor
  /// `window`. `settingsFile` is ImGui's ini file, read at the first ImGui frame and written at the end.
  UiPointer(Window& window, const std::filesystem::path& settingsFile);
  ~UiPointer();
  UiPointer(const UiPointer&) = delete;
  UiPointer& operator=(const UiPointer&) = delete;

  /// Reads the mouse for this frame; after the window's events are polled, before the UI is drawn.
  void newFrame();
  /// In drawable pixels from the bottom left (y up): where the pointer was last seen over the window
  /// (or while it drags out of it); (0, 0) before it ever was.
  glm::vec2 position() const { return position_; }
  /// The left button is held, or was pressed since the previous frame (a click shorter than a frame
  /// still reads as held for one), while the pointer's place is known.
  bool down() const { return down_; }
  /// The pointer's place is known this frame (over the window, or dragging out of it).
  bool known() const { return known_; }

 private:
  Window& window_;
  std::string settingsFile_;  // ImGui keeps only the pointer to it
  glm::vec2 position_{0.0f};
  bool down_ = false;
  bool known_ = false;
};

}  // namespace hd
