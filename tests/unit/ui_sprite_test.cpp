// How the UI is drawn, checked without OpenGL: the sprite library's file (fields, defaults, one problem
// naming the field for each bad entry), the validator's check of the sprite names content uses, text
// placement for each alignment and the shrink-to-fit of long texts, and the buttons' looks (refused,
// hovered, pressed).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/platform_types.h"
#include "platform/core/type_registry.h"
#include "platform/scene/scene_validator.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_canvas_group.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_sprite_library.h"
#include "platform/ui/ui_text.h"
#include "render/ui/button_look.h"
#include "render/ui/ui_layout.h"
#include "render/ui/ui_text_fit.h"
#include "scene_fixture.h"

namespace {

using hd::SpriteFileProblem;
using hd::SpriteLibrary;
using hd::TextAlignment;

// The literal already ends the name with a comma, so the fields given must not be empty or the
// text stops being valid JSON. The entry is the first in its list, which is why problems about it
// are named sprites[0].
std::string oneSprite(const std::string& fields) { return R"({"sprites": [{"name": "ui/a", )" + fields + "}]}"; }

// The first entry writes colours both as hex text and as lists of channels, and either may leave
// out alpha: #ff0000 and [0, 0, 1] are read as opaque. The second gives just name, kind and fill,
// so whatever else it holds is a default.
TEST(SpriteLibrary, ReadsEveryFieldAndGivesTheRestTheirDefaults) {
  SpriteLibrary lib;
  const auto problems = lib.loadText(R"({"sprites": [
      {"name": "ui/go", "kind": "Panel", "fill": "#ff0000", "fillBottom": [0, 0, 1], "radius": 0.5,
       "border": "#00ff0080", "borderWidth": 0.1, "icon": "Play", "iconColor": [0, 0, 0, 1], "iconSize": 0.8,
       "iconPlace": "Left"},
      {"name": "ui/star", "kind": "Star", "fill": [1, 1, 0]}]})",
                                     "sprites.json");
  // The message after << is evaluated when the check fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(problems.empty()) << problems.front().field << ": " << problems.front().message;
  ASSERT_EQ(lib.size(), 2u);
  const hd::SpriteRecipe* go = lib.find("ui/go");
  ASSERT_NE(go, nullptr);
  EXPECT_EQ(go->kind, hd::SpriteKind::Panel);
  EXPECT_EQ(go->fill, (hd::Color{1, 0, 0, 1}));
  EXPECT_EQ(go->fillBottom, (hd::Color{0, 0, 1, 1}));
  EXPECT_FLOAT_EQ(go->radius, 0.5f);
  ASSERT_TRUE(go->border.has_value());
  // The last two hex digits are alpha: 0x80 is 128, and 128 / 255 is about 0.502, so this
  // comparison allows for rounding.
  EXPECT_NEAR(go->border->a, 128.0f / 255, 1e-6);
  EXPECT_FLOAT_EQ(go->borderWidth, 0.1f);
  EXPECT_EQ(go->icon, hd::SpriteIcon::Play);
  EXPECT_EQ(go->iconColor, (hd::Color{0, 0, 0, 1}));
  EXPECT_FLOAT_EQ(go->iconSize, 0.8f);
  EXPECT_EQ(go->iconPlace, hd::SpriteIconPlace::Left);

  const hd::SpriteRecipe* star = lib.find("ui/star");
  ASSERT_NE(star, nullptr);
  EXPECT_EQ(star->kind, hd::SpriteKind::Star);
  EXPECT_FALSE(star->fillBottom.has_value()) << "no gradient unless asked";
  EXPECT_FALSE(star->border.has_value());
  EXPECT_EQ(star->icon, hd::SpriteIcon::None);
  EXPECT_EQ(star->iconColor, (hd::Color{1, 1, 1, 1})) << "icons are white by default";
  EXPECT_EQ(lib.find("ui/none"), nullptr);
}

// Each case must give exactly one problem, so a parser that reported a mistake twice, or went on
// to complain about the rest of the entry, would fail here. The field must match whole and the
// message in part.
TEST(SpriteLibrary, EachBadEntryIsOneProblemNamingItsFieldAndIsLeftOut) {
  struct Case {
    std::string file;
    std::string field;
    std::string message;  // a part of it
  };
  // The radius cases cover both ways a number can be wrong, its type ("big") and its range (0.7
  // with a limit of 0.5). A repeated name is charged to the later entry, sprites[1]. The last two
  // cases fail before there is an entry to point at, so they name no field.
  const std::vector<Case> cases = {
      {oneSprite(R"("fill": "#ffffff")"), "sprites[0].kind", "missing: one of \"Panel\", \"Circle\", \"Star\""},
      {oneSprite(R"("kind": "Square", "fill": "#ffffff")"), "sprites[0].kind", "got \"Square\""},
      {oneSprite(R"("kind": 3, "fill": "#ffffff")"), "sprites[0].kind", "expected one of"},
      {oneSprite(R"("kind": "Panel")"), "sprites[0].fill", "missing"},
      {oneSprite(R"("kind": "Panel", "fill": "red")"), "sprites[0].fill", "'red' is no colour"},
      {oneSprite(R"("kind": "Panel", "fill": [1, 2, 0])"), "sprites[0].fill", "colour channels are 0-1"},
      {oneSprite(R"("kind": "Panel", "fill": "#ffffff", "radius": "big")"), "sprites[0].radius",
       "expected a number from 0 to 0.5, got \"big\""},
      {oneSprite(R"("kind": "Panel", "fill": "#ffffff", "radius": 0.7)"), "sprites[0].radius", "from 0 to 0.5"},
      {oneSprite(R"("kind": "Panel", "fill": "#ffffff", "iconSize": -1)"), "sprites[0].iconSize", "from 0 to 1"},
      {oneSprite(R"("kind": "Panel", "fill": "#ffffff", "icon": "Rocket")"), "sprites[0].icon", "got \"Rocket\""},
      {oneSprite(R"("kind": "Panel", "fill": "#ffffff", "iconPlace": "Top")"), "sprites[0].iconPlace", "\"Left\""},
      {oneSprite(R"("kind": "Panel", "fill": "#ffffff", "colour": "#000000")"), "sprites[0].colour", "unknown field"},
      {R"({"sprites": [{"kind": "Panel", "fill": "#ffffff"}]})", "sprites[0].name", "a non-empty string"},
      {R"({"sprites": [{"name": 7, "kind": "Panel", "fill": "#ffffff"}]})", "sprites[0].name", "a non-empty string"},
      {R"({"sprites": [7]})", "sprites[0]", "expected an object"},
      {R"({"sprites": [{"name": "x", "kind": "Panel", "fill": "#ffffff"},
                       {"name": "x", "kind": "Circle", "fill": "#ffffff"}]})",
       "sprites[1].name", "a sprite named 'x' is already loaded"},
      {R"({"sprite": []})", "", "expected an object with a \"sprites\" list"},
      {R"({"sprites": [)", "", "not valid JSON"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    SpriteLibrary lib;
    const std::vector<SpriteFileProblem> problems = lib.loadText(c.file, "ui/sprites.json");
    // Fatal, because problems[0] is read next. It ends the whole test, so the cases after a wrong
    // count are not run.
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].field, c.field);
    EXPECT_NE(problems[0].message.find(c.message), std::string::npos) << problems[0].message;
    const std::string line = hd::spriteProblemText("ui/sprites.json", problems[0]);
    // rfind with position 0 can match at the start alone, so this is a starts-with check: in the
    // first case the line must begin "ui/sprites.json: sprites[0].kind".
    EXPECT_EQ(line.rfind("ui/sprites.json: " + c.field, 0), 0u) << line;
    EXPECT_EQ(line.find("ui/sprites.json", 1), std::string::npos) << "the file is named once: " << line;
    EXPECT_EQ(lib.find("ui/a"), nullptr) << "a bad entry is left out";
  }
}

// The bad entry stands before the good one, so the load has to carry on past it: index 0 is left
// out and index 1 is still found.
TEST(SpriteLibrary, GoodEntriesLoadBesideBadOnesAndAMissingFileIsOneProblem) {
  SpriteLibrary lib;
  const auto problems = lib.loadText(R"({"sprites": [
      {"name": "bad", "kind": "Blob", "fill": "#ffffff"},
      {"name": "good", "kind": "Circle", "fill": "#ffffff"}]})",
                                     "f.json");
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0].field, "sprites[0].kind");
  EXPECT_EQ(lib.find("bad"), nullptr);
  EXPECT_NE(lib.find("good"), nullptr);

  const auto missing = SpriteLibrary().loadFile("/nonexistent/ui/sprites.json");
  ASSERT_EQ(missing.size(), 1u);
  EXPECT_EQ(hd::spriteProblemText("/nonexistent/ui/sprites.json", missing[0]),
            "/nonexistent/ui/sprites.json: cannot be read");
}

// Reads the game's own library from the source tree, so an edit to that content file can fail this
// test without a change in code.
TEST(SpriteLibrary, TheGamesSpritesLoadWithoutProblems) {
  SpriteLibrary lib;
  const auto problems = lib.loadFile(std::string(HOMEDAY_SOURCE_DIR) + "/content/" + SpriteLibrary::kContentPath);
  EXPECT_TRUE(problems.empty()) << problems.front().field << ": " << problems.front().message;
  // A sprite renamed in or taken out of the content has to be changed here as well.
  for (const char* name : {"panel", "ui/go", "ui/ok", "ui/pause", "ui/resume", "ui/retry", "ui/home", "ui/next",
                           "ui/info", "ui/rate", "ui/later", "ui/skip_video", "ui/stick", "ui/car_door", "ui/star_on",
                           "ui/star_off", "ui/level", "ui/level_chosen"})
    EXPECT_NE(lib.find(name), nullptr) << name;
}

// A component of a type the engine does not know: its fields registered as sprite names are checked as
// the UI's own are, a list name by name; its other texts are not.
struct Badge : hd::Component {
  std::string emblem;
  std::vector<std::string> frames;
  std::string caption;
};

// The validator checks the names scenes and prefabs give sprites against the content's library, and
// reports the library's own problems; a content folder without one has no sprite check.
TEST(SpriteLibrary, TheValidatorChecksSpriteNamesAgainstTheLibrary) {
  hd::registerPlatformTypes();
  // The scene and the printed problems use the registered name TestBadge, not the C++ name. The
  // role given with a field is what marks it for the sprite check, and caption has none.
  hd::TypeRegistry::instance()
      .add<Badge>("TestBadge")
      .field("emblem", &Badge::emblem, hd::FieldRole::SpriteName)
      .field("frames", &Badge::frames, hd::FieldRole::SpriteName)
      .field("caption", &Badge::caption);
  scenetest::TempContent content;
  content.write("scenes/main.json", R"({ "scene": "Main", "objects": [
      { "name": "Canvas", "children": [
        { "name": "Go", "components": [ { "type": "Rect" }, { "type": "Image", "sprite": "ui/go" } ] },
        { "name": "Back", "components": [ { "type": "Rect" }, { "type": "Image", "sprite": "ui/go", "overrideSprite": "ui/bak" } ] },
        { "name": "Marker", "components": [ { "type": "WorldSprite", "sprite": "marker" } ] },
        { "name": "Goal", "components": [ { "type": "HudMarker", "icon": "arrow" } ] },
        { "name": "Plain", "components": [ { "type": "Rect" }, { "type": "Image" } ] },
        { "name": "Badge", "components": [ { "type": "TestBadge", "emblem": "ui/go", "frames": ["ui/go", "star", "ui/go"],
                                             "caption": "not a sprite" } ] } ] } ] })");
  // At this point the folder has no ui/sprites.json, so the unknown names ui/bak, marker and arrow
  // pass.
  hd::ValidationReport without = hd::validateContent(content.root(), {});
  EXPECT_TRUE(without.problems.empty()) << without.problems.front().text();

  // ui/go is the one entry that loads. The second lacks its fill, so the library adds a problem of
  // its own to the report.
  content.write("ui/sprites.json", R"({"sprites": [{"name": "ui/go", "kind": "Panel", "fill": "#ffffff"},
                                                   {"name": "broken", "kind": "Panel"}]})");
  std::vector<std::string> lines;
  // The loop binds to a member of the returned report, which keeps the whole temporary alive until
  // the loop ends.
  for (const hd::ValidationProblem& p : hd::validateContent(content.root(), {}).problems) lines.push_back(p.text());
  // The whole list is compared, so order counts too: the scene's problems in object order, then
  // the library's. Plain's Image sets no sprite, so there is no name to look up. Of Badge's three
  // frames the middle one is unknown, hence frames[1].
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "scenes/main.json: Canvas/Back: Image.overrideSprite: no sprite 'ui/bak' in ui/sprites.json",
                       "scenes/main.json: Canvas/Marker: WorldSprite.sprite: no sprite 'marker' in ui/sprites.json",
                       "scenes/main.json: Canvas/Goal: HudMarker.icon: no sprite 'arrow' in ui/sprites.json",
                       "scenes/main.json: Canvas/Badge: TestBadge.frames[1]: no sprite 'star' in ui/sprites.json",
                       "ui/sprites.json: sprites[1].fill: missing: the body's colour",
                   }));
}

TEST(TextPlacement, EachAlignmentPutsTheBlockInItsCornerEdgeOrMiddle) {
  // A 200 × 100 rect at (10, 20) (y up: its top is at 120) and a 60 × 30 block.
  const hd::PixelRect rect{10, 20, 200, 100};
  // The free space is 200 - 60 = 140 across and 100 - 30 = 70 up and down. Left keeps x at 10,
  // centre adds half of 140 for 80, right adds all of it for 150. Going down from the top at 120,
  // middle drops 35 to 85 and lower drops 70 to 50.
  const glm::vec2 block{60, 30};
  struct Case {
    TextAlignment alignment;
    glm::vec2 topLeft;  // y up
    float lineOffset;   // a 40 px line in the 60 px block
  };
  const std::vector<Case> cases = {
      {TextAlignment::UpperLeft, {10, 120}, 0},    {TextAlignment::UpperCenter, {80, 120}, 10},
      {TextAlignment::UpperRight, {150, 120}, 20}, {TextAlignment::MiddleLeft, {10, 85}, 0},
      {TextAlignment::MiddleCenter, {80, 85}, 10}, {TextAlignment::MiddleRight, {150, 85}, 20},
      {TextAlignment::LowerLeft, {10, 50}, 0},     {TextAlignment::LowerCenter, {80, 50}, 10},
      {TextAlignment::LowerRight, {150, 50}, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.alignment));
    const glm::vec2 at = hd::alignedBlockOrigin(rect, block, c.alignment);
    EXPECT_FLOAT_EQ(at.x, c.topLeft.x);
    EXPECT_FLOAT_EQ(at.y, c.topLeft.y);
    // A line shorter than its block moves inside it: 60 - 40 leaves 20, so centre shifts it by 10
    // and right by 20. The vertical part of the alignment makes no difference.
    EXPECT_FLOAT_EQ(hd::alignedLineOffset(60, 40, c.alignment), c.lineOffset);
  }
  // A block bigger than its rect starts at the rect's left and top edges whatever the alignment, so
  // its beginning shows.
  for (TextAlignment a : {TextAlignment::LowerRight, TextAlignment::MiddleCenter}) {
    // Without the limit, lower right would put x at 10 + 200 - 300 = -90 and the top at 20 + 150 =
    // 170, and the middle would give -40 and 145. Both are held at 10 and 120.
    const glm::vec2 at = hd::alignedBlockOrigin(rect, {300, 150}, a);
    EXPECT_FLOAT_EQ(at.x, 10);
    EXPECT_FLOAT_EQ(at.y, 120);
  }
  EXPECT_EQ(hd::Text().alignment, TextAlignment::MiddleCenter) << "existing content stays centred";
}

// A fake font: every character is half the size wide, lines break at the wrap width between
// characters, each line is `size` tall.
glm::vec2 measureChars(int chars, float size, float wrap) {
  const float advance = size / 2;
  // At least one character goes on a line, so a wrap width narrower than a character cannot cause
  // a division by zero below. The cast drops the fraction: 200 / 16.2 is 12.3, so 12 characters.
  const int perLine = std::max(1, static_cast<int>(wrap / advance));
  // Rounds up: 12 characters at 10 to a line make (12 + 9) / 10 = 2 lines.
  const int lines = (chars + perLine - 1) / perLine;
  return {std::min(chars, perLine) * advance, static_cast<float>(lines) * size};
}

// The expected sizes follow from trying 40, then 0.9 times the last size, until the wrapped text
// fits, with 20 as the floor. Twelve characters need two lines at 40 and still at 36, where 11 fit
// across 200 px; at 32.4 they go on one.
TEST(TextPlacement, ALongTextShrinksToFitItsBoxButNoFurtherThanHalfItsSize) {
  struct Case {
    int chars;
    glm::vec2 box;
    float expected;
  };
  // Two cases end at the floor for different reasons. Forty characters still need three lines at
  // 21.3, and the next step, 19.1, would be below half size; a box with no height cannot be fitted
  // at any size.
  const std::vector<Case> cases = {
      {10, {200, 40}, 40.0f},                     // fits as it is: 10 × 20 px on one line
      {12, {200, 40}, 40.0f * 0.9f * 0.9f},       // 12 chars at 32.4: 194 px, one line
      {40, {200, 40}, 20.0f},                     // would need 4 lines at 40: half size, still two lines
      {10, {200, 0}, 20.0f},                      // no height at all: the smallest size
      {20, {200, 80}, 40.0f},                     // wraps to two lines at full size and fits
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chars);
    // The fitting asks this callback for the block's size at a given font size and wrap width, so
    // the fake font can stand in for a real one.
    const float size = hd::fittedFontSize(c.box, 40.0f, [&](float s, float wrap) { return measureChars(c.chars, s, wrap); });
    EXPECT_NEAR(size, c.expected, 1e-3);
  }
}

// A button that refuses clicks is drawn dimmed, with its label; one that takes them is not.
TEST(ButtonLook, ARefusedButtonAndWhatIsOnItAreDrawnDimmed) {
  struct Case {
    const char* what;
    bool interactable;
    bool groupInteractable;
    bool buttonEnabled;
    bool dimmed;
  };
  // The last case sets interactable to false as well, yet nothing is dimmed: a disabled Button
  // does not count as a refused one.
  const std::vector<Case> cases = {
      {"takes clicks", true, true, true, false},
      {"not interactable", false, true, true, true},
      {"under a non-interactable canvas group", true, false, true, true},
      {"a disabled Button is no button: drawn as it is", false, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    hd::Engine e;
    hd::ObjectRef panel = e.createObject("Panel");
    hd::ObjectRef button = e.createObject("Button", panel.get());
    hd::ObjectRef label = e.createObject("Label", button.get());
    hd::ObjectRef beside = e.createObject("Beside", panel.get());
    panel->addComponent<hd::Rect>();
    // The group sits on the common parent, so it covers Beside as much as the button. Beside must
    // still not be dimmed, as it belongs to no button.
    panel->addComponent<hd::CanvasGroup>()->interactable = c.groupInteractable;
    button->addComponent<hd::Rect>();
    button->addComponent<hd::Image>()->sprite = "ui/go";
    auto b = button->addComponent<hd::Button>();
    b->interactable = c.interactable;
    b->setEnabled(c.buttonEnabled);
    label->addComponent<hd::Rect>();
    label->addComponent<hd::Text>()->setText("Go");
    beside->addComponent<hd::Rect>();
    beside->addComponent<hd::Image>();

    const hd::UiFrame f = hd::layOutUi(e, 640, 360);
    // The panel has a Rect but neither an Image nor a Text, so it adds no draw. A parent comes
    // before its child, and the siblings follow in order of creation: button, label, Beside.
    ASSERT_EQ(f.draws.size(), 3u);
    EXPECT_EQ(f.draws[0].sprite, "ui/go");
    EXPECT_EQ(f.draws[0].dimmed, c.dimmed) << "the button's image";
    EXPECT_EQ(f.draws[1].dimmed, c.dimmed) << "its label";
    EXPECT_FALSE(f.draws[2].dimmed) << "a sibling of the button";
    // The number says which button a draw belongs to, with -1 for none. A disabled Button gets no
    // number, so its image counts as a plain one.
    EXPECT_EQ(f.draws[0].button, c.buttonEnabled ? 0 : -1) << "the image belongs to its button";
    EXPECT_EQ(f.draws[1].button, f.draws[0].button) << "and so does the label";
    EXPECT_EQ(f.draws[2].button, -1);
  }
}

// The pointer over a button lights what belongs to it, holding the mouse button darkens it; a refused
// button stays greyed and takes no hover, and one on top of another hides it from the pointer.
TEST(ButtonLook, ThePointerLightsTheButtonUnderItAndPressingDarkensIt) {
  hd::Engine e;
  hd::ObjectRef back = e.createObject("Back");
  hd::ObjectRef front = e.createObject("Front");
  hd::ObjectRef label = e.createObject("Label", front.get());
  hd::ObjectRef off = e.createObject("Off");
  auto place = [](hd::SceneObject& o, glm::vec2 at, glm::vec2 size) {
    auto r = o.addComponent<hd::Rect>();
    // With both anchors and the pivot in the bottom left corner, anchoredPosition is where that
    // corner lies on the screen and sizeDelta is the full size.
    r->anchorMin = r->anchorMax = r->pivot = {0, 0};
    r->anchoredPosition = at;
    r->sizeDelta = size;
  };
  place(*back, {0, 0}, {200, 100});
  place(*front, {100, 0}, {200, 100});  // over the back one's right half
  // Leaves a gap from x = 300 to 400 that no button covers.
  place(*off, {400, 0}, {100, 100});
  for (hd::SceneObject* o : {back.get(), front.get(), off.get()}) {
    o->addComponent<hd::Image>();
    o->addComponent<hd::Button>();
  }
  label->addComponent<hd::Rect>();
  label->addComponent<hd::Text>()->setText("Go");
  off->getComponent<hd::Button>()->interactable = false;
  // Laid out once for all the cases: the pointer goes to hoveredButton and lookOf, not to the
  // layout.
  const hd::UiFrame f = hd::layOutUi(e, 720, 720);  // one reference unit a pixel
  ASSERT_EQ(f.buttons.size(), 3u);
  ASSERT_EQ(f.draws.size(), 4u);  // back, front, its label, off

  struct Case {
    const char* what;
    hd::PointerState pointer;
    std::vector<hd::ButtonLook> looks;  // of the four draws
  };
  using L = hd::ButtonLook;
  // The overlap runs from x = 100 to 200, so 50 is over Back alone and 150 is over both, where
  // Front, created later, wins. In the first case the pointer's first flag is false and its
  // position over Back is ignored. At 350 the pointer is in the gap, so holding the mouse button
  // presses nothing.
  const std::vector<Case> cases = {
      {"no pointer", {false, {50, 50}, false}, {L::Normal, L::Normal, L::Normal, L::Refused}},
      {"over the back one alone", {true, {50, 50}, false}, {L::Hovered, L::Normal, L::Normal, L::Refused}},
      {"where the front one covers it", {true, {150, 50}, false}, {L::Normal, L::Hovered, L::Hovered, L::Refused}},
      {"held down there", {true, {150, 50}, true}, {L::Normal, L::Pressed, L::Pressed, L::Refused}},
      {"over the refused one", {true, {450, 50}, false}, {L::Normal, L::Normal, L::Normal, L::Refused}},
      {"over nothing", {true, {350, 50}, true}, {L::Normal, L::Normal, L::Normal, L::Refused}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int hovered = hd::hoveredButton(f, c.pointer);
    for (size_t i = 0; i < f.draws.size(); ++i)
      EXPECT_EQ(hd::lookOf(f.draws[i], hovered, c.pointer.down), c.looks[i]) << "draw " << i;
  }
}

TEST(ButtonLook, RefusedGreysDarkensAndFadesHoveredLightensPressedDarkens) {
  const hd::Color green{0.2f, 0.8f, 0.4f, 1.0f};
  // The spread between the strongest and weakest channel is 0 for a pure grey, and the sum stands
  // for brightness. Green has 0.6 and 1.4, so the refused colour must come out below 0.3 and below
  // 1.4.
  const auto spread = [](const hd::Color& c) { return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}); };
  const auto sum = [](const hd::Color& c) { return c.r + c.g + c.b; };
  EXPECT_EQ(hd::lookedColor(green, hd::ButtonLook::Normal), green);
  const hd::Color refused = hd::lookedColor(green, hd::ButtonLook::Refused);
  EXPECT_LT(spread(refused), spread(green) / 2) << "towards grey";
  EXPECT_LT(sum(refused), sum(green)) << "darker";
  EXPECT_LT(refused.a, green.a) << "more see-through";
  EXPECT_GT(refused.a, 0.0f) << "still seen";
  const hd::Color hovered = hd::lookedColor(green, hd::ButtonLook::Hovered);
  EXPECT_GT(sum(hovered), sum(green));
  EXPECT_LE(std::max({hovered.r, hovered.g, hovered.b}), 1.0f);
  EXPECT_FLOAT_EQ(hovered.a, 1.0f);
  const hd::Color pressed = hd::lookedColor(green, hd::ButtonLook::Pressed);
  EXPECT_LT(sum(pressed), sum(green));
  EXPECT_FLOAT_EQ(pressed.a, 1.0f);
}

TEST(ButtonLook, TheImagesOverrideSpriteIsTheOneDrawn) {
  hd::Engine e;
  hd::ObjectRef o = e.createObject("Star");
  o->addComponent<hd::Rect>();
  auto image = o->addComponent<hd::Image>();
  image->sprite = "ui/star_off";
  // at() throws when nothing was drawn, where a plain index would read past the end.
  EXPECT_EQ(hd::layOutUi(e, 100, 100).draws.at(0).sprite, "ui/star_off");
  image->overrideSprite = "ui/star_on";
  EXPECT_EQ(hd::layOutUi(e, 100, 100).draws.at(0).sprite, "ui/star_on");
}

}  // namespace

namespace {

// The two texts differ in their alignment alone, so a single problem means UpperLeft was accepted
// and Top refused.
TEST(TextPlacement, SceneFilesNameTheAlignment) {
  // Registered here too, so this test does not depend on another having run first.
  hd::registerPlatformTypes();
  scenetest::TempContent content;
  content.write("scenes/main.json", R"({ "scene": "Main", "objects": [
      { "name": "Clock", "components": [ { "type": "Rect" }, { "type": "Text", "alignment": "UpperLeft" } ] },
      { "name": "Title", "components": [ { "type": "Rect" }, { "type": "Text", "alignment": "Top" } ] } ] })");
  const hd::ValidationReport report = hd::validateContent(content.root(), {});
  ASSERT_EQ(report.problems.size(), 1u);
  EXPECT_EQ(report.problems[0].objectPath, "Title");
  EXPECT_EQ(report.problems[0].field, "Text.alignment");
}

}  // namespace
