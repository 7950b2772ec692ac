// The window with SDL itself, in a virtual X server (window_test.sh): a left click pushed as an SDL
// mouse event reaches the button drawn under it as the game's loop delivers it, a non-interactable
// canvas group or a panel drawn over the button swallows it, keys held under a panel reach the
// panel's focus and not the on-screen stick, F12 asks for a screenshot, and virtual gamepads plugged
// in and pulled out drive the virtual input.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/core/engine.h"
#include "platform/packages/focus_navigator.h"
#include "platform/packages/virtual_input.h"
#include "platform/core/scene_object.h"
#include "platform/core/standard_systems.h"
#include "platform/ui/ui_canvas_group.h"
#include "render/input/gamepad_device.h"
#include "render/ui/ui_layout.h"
#include "render/window.h"
#include "render/input/window_input.h"

namespace {

constexpr double kFrame = 1.0 / 60;

// A hidden window and an engine with the fixture scene tests/render/content/scenes/window_input.json,
// its input read from the keyboard and the gamepads as the game's window hands them over.
struct WindowFixture : testing::Test {
  hd::Engine engine;
  std::unique_ptr<hd::Window> window;
  hd::VirtualInput* input = nullptr;
  hd::WindowInput devices;
  hd::UiFrame shownUi;

  void SetUp() override {
    // A hidden window never has the focus, and SDL drops controller input for an unfocused one.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    std::string error;
    window = hd::Window::open({"Homeday window test", 320, 240, true}, error);
    ASSERT_TRUE(window) << error;
    hd::EngineSetup setup;
    setup.contentRoot = HOMEDAY_SOURCE_DIR "/tests/render/content";
    ASSERT_TRUE(hd::setUpEngine(engine, std::move(setup), error)) << error;
    ASSERT_TRUE(engine.scenes().loadNow("WindowInput"));
    input = engine.findSystem<hd::VirtualInput>();
    ASSERT_NE(input, nullptr);
    devices = hd::installWindowInput(*input, engine.log());
    ASSERT_NE(devices.gamepads, nullptr) << "SDL's game controllers did not start";
    frame();
  }

  // One turn of the game's loop: events, clicks to the buttons drawn, the frame, the UI laid out.
  void frame() {
    const hd::WindowEvents events = window->pollEvents(devices.keyboard, devices.gamepads);
    for (const glm::vec2& at : events.clicks)
      if (hd::Ref<hd::Button> button = hd::clickedButton(engine, shownUi, at.x, at.y)) button->click();
    engine.runFrame(kFrame);
    int width = 0, height = 0;
    window->drawableSize(width, height);
    shownUi = hd::layOutUi(engine, static_cast<float>(width), static_cast<float>(height));
  }

  // Pushes a left button press at the centre of the button on `path`, in window units (y down).
  void clickAt(const std::string& path) {
    const hd::UiButtonTarget* target = nullptr;
    for (const hd::UiButtonTarget& t : shownUi.buttons)
      if (t.button->object().path() == path) target = &t;
    ASSERT_NE(target, nullptr) << path << " is not a click target";
    int windowWidth = 0, windowHeight = 0, width = 0, height = 0;
    SDL_GetWindowSize(SDL_GL_GetCurrentWindow(), &windowWidth, &windowHeight);
    window->drawableSize(width, height);
    const float sx = static_cast<float>(width) / static_cast<float>(windowWidth);
    const float sy = static_cast<float>(height) / static_cast<float>(windowHeight);
    const float cx = target->rect.x + target->rect.width / 2, cy = target->rect.y + target->rect.height / 2;
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = SDL_PRESSED;
    e.button.clicks = 1;
    e.button.x = static_cast<int>(cx / sx);
    e.button.y = static_cast<int>((static_cast<float>(height) - cy) / sy);
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  }

  // Pushes a key going down, as the desktop sends it.
  void pushKeyDown(SDL_Scancode key, SDL_Keycode sym) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.scancode = key;
    e.key.keysym.sym = sym;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  }

  // Pushes a key going up.
  void pushKeyUp(SDL_Scancode key, SDL_Keycode sym) {
    SDL_Event e{};
    e.type = SDL_KEYUP;
    e.key.state = SDL_RELEASED;
    e.key.keysym.scancode = key;
    e.key.keysym.sym = sym;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  }

  bool active(const char* path) { return engine.find(path)->activeInHierarchy(); }
};

TEST_F(WindowFixture, ALeftClickOnAButtonRunsItsBindingAtStep4OfTheNextFrame) {
  clickAt("Canvas/Open");
  EXPECT_TRUE(active("OpenMark"));
  frame();
  EXPECT_FALSE(active("OpenMark")) << "the click went through pollEvents, buttonAt and Button::click";
  EXPECT_TRUE(active("UnderMark"));
  EXPECT_TRUE(active("CoverMark"));
}

TEST_F(WindowFixture, AButtonUnderANonInteractableCanvasGroupSwallowsTheClick) {
  clickAt("Canvas/Frozen/Cover");
  frame();
  frame();
  EXPECT_TRUE(active("CoverMark")) << "refused: under the frozen group";
  EXPECT_TRUE(active("UnderMark")) << "the button under it does not get the click either";

  engine.find("Canvas/Frozen")->getComponent<hd::CanvasGroup>()->interactable = true;
  frame();
  clickAt("Canvas/Frozen/Cover");
  frame();
  EXPECT_FALSE(active("CoverMark")) << "the group thawed: the topmost button takes it";
  EXPECT_TRUE(active("UnderMark"));
}

TEST_F(WindowFixture, APanelShownOverAButtonTakesTheClick) {
  engine.find("Canvas/Panel")->setActive(true);
  frame();
  clickAt("Canvas/Open");
  frame();
  frame();
  EXPECT_TRUE(active("OpenMark")) << "the half-dark panel drawn over the button took the click";

  engine.find("Canvas/Panel")->setActive(false);
  frame();
  clickAt("Canvas/Open");
  frame();
  EXPECT_FALSE(active("OpenMark")) << "with the panel gone the click reaches the button";
}

TEST_F(WindowFixture, F12AsksForAScreenshotAndReachesNoDevice) {
  pushKeyDown(SDL_SCANCODE_F12, SDLK_F12);
  const hd::WindowEvents events = window->pollEvents(devices.keyboard, devices.gamepads);
  EXPECT_TRUE(events.screenshotRequested);
  EXPECT_FALSE(events.closeRequested);
  engine.runFrame(kFrame);
  EXPECT_FALSE(input->buttonDown("Back"));
  EXPECT_FALSE(input->buttonDown("A"));
}

TEST_F(WindowFixture, EscapeClicksTheButtonWithTheBackShortcutAFrameLater) {
  pushKeyDown(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE);
  frame();
  EXPECT_TRUE(input->buttonDown("Back"));
  EXPECT_TRUE(active("PauseMark")) << "the shortcut read Back at step 6; its click waits for the next frame";
  frame();
  EXPECT_FALSE(active("PauseMark"));
  EXPECT_TRUE(active("OpenMark"));
}

TEST_F(WindowFixture, WHeldUnderAPanelMovesTheFocusAndNotThePlayerAndEnterPressesThePanelsButton) {
  engine.find("Canvas/Panel")->setActive(true);
  frame();
  pushKeyDown(SDL_SCANCODE_W, SDLK_w);
  for (int i = 0; i < 10; ++i) frame();
  EXPECT_EQ(input->movement().vertical, 1.0f) << "menu navigation reads the held key";
  EXPECT_EQ(input->playerMovement(), hd::MovementAxes{}) << "the panel covers the stick: W moves nothing";
  hd::Ref<hd::Button> focused = engine.find("Navigator")->getComponent<hd::FocusNavigator>()->focused();
  ASSERT_TRUE(focused);
  EXPECT_EQ(focused->object().path(), "Canvas/Panel/Close") << "only the panel's own button can be reached";

  pushKeyDown(SDL_SCANCODE_RETURN, SDLK_RETURN);
  frame();
  frame();
  EXPECT_FALSE(active("Canvas/Panel")) << "Enter pressed the focused Close";
  EXPECT_EQ(input->playerMovement().vertical, 1.0f) << "the panel closed, the same held W walks";
  pushKeyUp(SDL_SCANCODE_W, SDLK_w);
  frame();
  EXPECT_EQ(input->playerMovement(), hd::MovementAxes{});
}

// A virtual joystick with the game-controller layout, which SDL opens as a game controller.
struct VirtualPad {
  SDL_JoystickID id = -1;
  VirtualPad() {
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                SDL_CONTROLLER_BUTTON_MAX, 0);
    if (index >= 0) id = SDL_JoystickGetDeviceInstanceID(index);
  }
  // Valid while the pad is open (the device holds it open).
  SDL_Joystick* joystick() const { return SDL_JoystickFromInstanceID(id); }
  void axis(SDL_GameControllerAxis a, Sint16 value) const { SDL_JoystickSetVirtualAxis(joystick(), a, value); }
  void button(SDL_GameControllerButton b, bool down) const { SDL_JoystickSetVirtualButton(joystick(), b, down); }
  bool detach() const {
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
      if (SDL_JoystickGetDeviceInstanceID(i) == id) return SDL_JoystickDetachVirtual(i) == 0;
    return false;
  }
};

TEST_F(WindowFixture, GamepadsPluggedInAndPulledOutDriveTheVirtualInput) {
  VirtualPad first;
  ASSERT_GE(first.id, 0) << SDL_GetError();
  frame();
  ASSERT_EQ(devices.gamepads->connected(), 1u) << "opened from the added event";
  EXPECT_EQ(input->movement(), hd::MovementAxes{});

  first.axis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
  first.axis(SDL_CONTROLLER_AXIS_LEFTY, -32768);
  first.axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
  frame();
  EXPECT_EQ(input->movement(), (hd::MovementAxes{0.70710677f, 0.70710677f})) << "stick up and right, length 1";
  EXPECT_EQ(input->drive(), (hd::DriveAxes{1.0f, 0.70710677f}));

  first.button(SDL_CONTROLLER_BUTTON_A, true);
  frame();
  EXPECT_TRUE(input->buttonDown("A"));
  EXPECT_TRUE(input->buttonDown("Submit")) << "A presses a focused key too";
  EXPECT_FALSE(input->buttonDown("Back"));
  frame();
  EXPECT_FALSE(input->buttonDown("A")) << "held down, it is one press";
  first.button(SDL_CONTROLLER_BUTTON_A, false);
  first.button(SDL_CONTROLLER_BUTTON_START, true);
  frame();
  EXPECT_TRUE(input->buttonDown("Back"));
  frame();
  EXPECT_FALSE(active("PauseMark")) << "the pause button's Back shortcut took the Start press";

  // A second pad: the strongest input per axis counts.
  VirtualPad second;
  ASSERT_GE(second.id, 0) << SDL_GetError();
  frame();
  ASSERT_EQ(devices.gamepads->connected(), 2u);
  second.button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
  frame();
  EXPECT_EQ(input->movement(), (hd::MovementAxes{-1.0f, 0.70710677f}));

  // The pad in use pulled out while held: it lets go at once, even before the window reports it gone.
  ASSERT_TRUE(first.detach()) << SDL_GetError();
  engine.runFrame(kFrame);
  EXPECT_EQ(input->drive().throttle, 0.0f);
  frame();
  EXPECT_EQ(devices.gamepads->connected(), 1u);
  EXPECT_EQ(input->movement(), (hd::MovementAxes{-1.0f, 0.0f}));

  ASSERT_TRUE(second.detach()) << SDL_GetError();
  frame();
  EXPECT_EQ(devices.gamepads->connected(), 0u);
  EXPECT_EQ(input->movement(), hd::MovementAxes{});
  EXPECT_EQ(input->drive(), hd::DriveAxes{});
  frame();
}

}  // namespace
