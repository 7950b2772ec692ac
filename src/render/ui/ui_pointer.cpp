#include "render/ui/ui_pointer.h"

#include <imgui.h>
#include <backends/imgui_impl_sdl.h>

#include "render/window.h"

namespace hd {

UiPointer::UiPointer(Window& window, const std::filesystem::path& settingsFile)
    : window_(window), settingsFile_(settingsFile.string()) {
  IM_ASSERT(ImGui::GetCurrentContext() && "the UI renderer makes ImGui's context first");
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = settingsFile_.c_str();
  // The game's cursor is the desktop's; ImGui draws no widgets to change it for.
  io.ConfigFlags |= ImGuiConfigFlags_NoMouseCursorChange;
  ImGui_ImplSDL2_InitForOpenGL(window.sdlWindow(), window.glContext());
  window_.setEventListener([](const SDL_Event& e) { ImGui_ImplSDL2_ProcessEvent(&e); });
}

UiPointer::~UiPointer() {
  window_.setEventListener(nullptr);
  ImGui_ImplSDL2_Shutdown();
  // Written now rather than when the context goes, since the path's storage goes with this.
  ImGui::SaveIniSettingsToDisk(settingsFile_.c_str());
  ImGui::GetIO().IniFilename = nullptr;
}

void UiPointer::newFrame() {
  ImGui_ImplSDL2_NewFrame();
  const ImGuiIO& io = ImGui::GetIO();
  // Where the mouse is not known (the window neither hovered nor focused) it presses nothing here.
  const bool known = ImGui::IsMousePosValid(&io.MousePos);
  known_ = known;
  down_ = io.MouseDown[0] && known;
  if (!known) return;
  // ImGui's mouse is in window units from the top left, as a click's is: the same pixel as a click.
  position_ = window_.toDrawablePixels({io.MousePos.x, io.MousePos.y});
}

}  // namespace hd
