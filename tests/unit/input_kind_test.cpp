// The HUD follows the kind of input the player used last: the on-screen controls for a touch screen,
// the key or pad button beside the action for a keyboard, a mouse or a gamepad.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/core/platform_types.h"
#include "render/input/input_kind.h"
#include "render/settings/key_bindings.h"
#include "render/ui/ui_layout.h"
#include "scene_fixture.h"

namespace {

using ::testing::IsEmpty;

// Follows the player's input from a single SDL event to what the HUD draws. inputKindOf turns an
// event into a kind, or into nothing when the event should not change it; controlKeysFor combines
// a kind with the key bindings; layOutUi uses the result to draw either the on-screen controls or
// a pill with the key and the prompt. The events built here start zeroed, so a test sets just the
// fields that matter to its case.
SDL_Event eventOf(Uint32 type) {
  SDL_Event e{};
  e.type = type;
  return e;
}

TEST(InputKind, EachOfThePlayersInputsSaysWhatItCameFrom) {
  struct Case {
    const char* what;
    SDL_Event event;
    // Empty when the event says nothing about the kind of input in use.
    std::optional<hd::InputKind> kind;
  };
  // SDL marks the key-downs it generates for a held key with a non-zero repeat; the plain key-down
  // case keeps the zero from eventOf.
  SDL_Event repeat = eventOf(SDL_KEYDOWN);
  repeat.key.repeat = 1;
  // SDL can also report a touch as mouse events carrying this id. Counted as a mouse, they would
  // take the on-screen controls away from a player who is touching the screen.
  SDL_Event tap = eventOf(SDL_MOUSEBUTTONDOWN);
  tap.button.which = SDL_TOUCH_MOUSEID;
  SDL_Event touchMove = eventOf(SDL_MOUSEMOTION);
  touchMove.motion.which = SDL_TOUCH_MOUSEID;
  // Axis values run from -32768 to 32767, so 20000 is about 61% of the way and -3000 about 9%. The
  // limit lies somewhere between the two sizes; these cases don't fix where.
  SDL_Event push = eventOf(SDL_CONTROLLERAXISMOTION);
  push.caxis.value = 20000;
  SDL_Event rest = eventOf(SDL_CONTROLLERAXISMOTION);
  rest.caxis.value = -3000;
  const Case cases[] = {
      {"a key down", eventOf(SDL_KEYDOWN), hd::InputKind::Keyboard},
      {"a key held, repeating", repeat, std::nullopt},
      {"a key let go", eventOf(SDL_KEYUP), std::nullopt},
      {"a mouse click", eventOf(SDL_MOUSEBUTTONDOWN), hd::InputKind::Mouse},
      {"the mouse moved", eventOf(SDL_MOUSEMOTION), hd::InputKind::Mouse},
      {"the click SDL makes of a tap", tap, std::nullopt},
      {"the movement SDL makes of a finger", touchMove, std::nullopt},
      {"a finger down", eventOf(SDL_FINGERDOWN), hd::InputKind::Touch},
      {"a finger moving", eventOf(SDL_FINGERMOTION), hd::InputKind::Touch},
      {"a pad button", eventOf(SDL_CONTROLLERBUTTONDOWN), hd::InputKind::Gamepad},
      {"a stick pushed", push, hd::InputKind::Gamepad},
      {"a stick drifting at rest", rest, std::nullopt},
      {"the window", eventOf(SDL_WINDOWEVENT), std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(hd::inputKindOf(c.event), c.kind) << c.what;
}

// byInput is looked up by the control's `input` name, the "A" of the action button, and gives the
// label to show. A mouse player gets the keyboard's label, since the action is still done with a
// key.
TEST(InputKind, TheKeyNamedIsTheOneThatDoesTheAction) {
  hd::KeyBindings keys;
  EXPECT_EQ(hd::controlKeysFor(hd::InputKind::Keyboard, keys).byInput.at("A"), "E");
  EXPECT_EQ(hd::controlKeysFor(hd::InputKind::Mouse, keys).byInput.at("A"), "E");
  EXPECT_EQ(hd::controlKeysFor(hd::InputKind::Gamepad, keys).byInput.at("A"), "A");
  // An empty result means the key was accepted; the check is fatal because the next expectation
  // needs the new binding.
  ASSERT_THAT(keys.rebind(hd::KeyAction::Action, SDL_SCANCODE_F), IsEmpty());
  EXPECT_EQ(hd::controlKeysFor(hd::InputKind::Keyboard, keys).byInput.at("A"), "F") << "the player's own key";
  EXPECT_TRUE(hd::controlKeysFor(hd::InputKind::Touch, keys).drawControls);
  EXPECT_FALSE(hd::controlKeysFor(hd::InputKind::Gamepad, keys).drawControls);
}

// A HUD with the stick bottom left and the action button bottom right (its prompt "Get in"), a label
// on the stick, and the clock, which is no control.
constexpr const char* kHud = R"({
  "scene": "Hud",
  "objects": [
    { "name": "Hud", "components": [ { "type": "Rect", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] } ], "children": [
      { "name": "Stick", "components": [ { "type": "Rect", "anchorMin": [0, 0], "anchorMax": [0, 0],
          "anchoredPosition": [200, 200], "sizeDelta": [260, 260] }, { "type": "Image", "sprite": "ui/stick" },
          { "type": "ScreenControl", "input": "Movement" } ], "children": [
        { "name": "Label", "components": [ { "type": "Rect" }, { "type": "Text", "text": "Move" } ] } ] },
      { "name": "Action", "components": [ { "type": "Rect", "anchorMin": [1, 0], "anchorMax": [1, 0],
          "anchoredPosition": [-100, 200], "sizeDelta": [140, 140] }, { "type": "Image", "sprite": "ui/car_door" },
          { "type": "Button" }, { "type": "ScreenControl", "input": "A", "prompt": "Get in" } ] },
      { "name": "Clock", "components": [ { "type": "Rect", "anchorMin": [0.5, 1], "anchorMax": [0.5, 1] },
          { "type": "Text", "text": "2:58" } ] } ] }
  ]
})";

TEST(InputKind, TheHudDrawsTheControlsForTouchAndTheKeyBesideTheActionOtherwise) {
  scenetest::SceneEngine s;
  hd::registerPlatformTypes();
  s.content.write("scenes/hud.json", kHud);
  ASSERT_TRUE(s.engine.scenes().loadNow("Hud"));
  ASSERT_THAT(s.errors(), IsEmpty());
  // Collects the texts in draw order, so the ElementsAre checks below cover order and number as
  // well as content.
  auto texts = [](const hd::UiFrame& f) {
    std::vector<std::string> out;
    for (const hd::UiDraw& d : f.draws)
      if (d.kind == hd::UiDrawKind::Text) out.push_back(d.text);
    return out;
  };
  auto sprites = [](const hd::UiFrame& f) {
    std::vector<std::string> out;
    for (const hd::UiDraw& d : f.draws)
      if (d.kind == hd::UiDrawKind::Image) out.push_back(d.sprite);
    return out;
  };
  hd::KeyBindings keys;
  const hd::UiFrame touch = hd::layOutUi(s.engine, 1280, 720, hd::controlKeysFor(hd::InputKind::Touch, keys));
  EXPECT_THAT(sprites(touch), ::testing::ElementsAre("ui/stick", "ui/car_door"));
  // The prompt "Get in" is absent here: with the controls drawn, the action button shows its
  // picture alone.
  EXPECT_THAT(texts(touch), ::testing::ElementsAre("Move", "2:58"));
  // Action has the scene's one Button component; the stick is a ScreenControl without one.
  EXPECT_EQ(touch.buttons.size(), 1u);

  struct Case {
    hd::InputKind kind;
    const char* prompt;
  };
  // The expected text is the key's label, two spaces and the control's prompt.
  for (const Case& c : {Case{hd::InputKind::Keyboard, "E  Get in"}, Case{hd::InputKind::Gamepad, "A  Get in"}}) {
    const hd::UiFrame f = hd::layOutUi(s.engine, 1280, 720, hd::controlKeysFor(c.kind, keys));
    // One pill replaces both control pictures: the stick has no prompt, so it gets none.
    EXPECT_THAT(sprites(f), ::testing::ElementsAre("ui/hud_pill")) << c.prompt;
    EXPECT_THAT(texts(f), ::testing::ElementsAre(c.prompt, "2:58")) << "the stick and its label go";
    EXPECT_THAT(f.buttons, IsEmpty()) << "a control not drawn takes no click";
    // The pill stays on the screen though the control sits by its right edge.
    for (const hd::UiDraw& d : f.draws) {
      // Action is anchored 100 units in from the right edge, where a wide pill could run over. The
      // small tolerance allows for float rounding near 1280.
      EXPECT_LE(d.rect.x + d.rect.width, 1280.0f + 1e-3f);
      EXPECT_GE(d.rect.x, 0.0f);
    }
  }
  // A hidden control shows no prompt.
  s.engine.find("Hud/Action")->setActive(false);
  // The scene is laid out afresh at each call, so switching Action off shows at once; the clock,
  // being no control, stays.
  EXPECT_THAT(texts(hd::layOutUi(s.engine, 1280, 720, hd::controlKeysFor(hd::InputKind::Keyboard, keys))),
              ::testing::ElementsAre("2:58"));
}

}  // namespace
