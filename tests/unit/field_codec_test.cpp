// Field codecs on their own: what each value type accepts and how it is written back.
#include <gtest/gtest.h>

#include "scene_fixture.h"

using namespace scenetest;

namespace {

// Reads one JSON text through the codec for V and hands back the codec's own verdict. The file,
// object and field are fixed, which is why the messages expected below start with "f.json: Obj:
// T.x". The text must be valid JSON, since parse throws on anything else, so a string value
// carries its own quotes inside the C++ literal.
template <class V>
bool readText(const char* text, V& out, std::string* error = nullptr) {
  hd::ReadContext ctx;
  ctx.setFile("f.json");
  ctx.setObject("Obj");
  ctx.setField("T.x");
  bool ok = hd::FieldCodec<V>::read(nlohmann::json::parse(text), out, ctx);
  if (error) *error = ctx.error();
  return ok;
}

TEST(FieldCodec, IntsAreIntegralJsonWithinThirtyTwoBits) {
  struct Case {
    const char* text;
    bool ok;
    int value;
  };
  // The lowest int is spelled -2147483647 - 1 because the literal 2147483648 does not fit an int.
  // 18446744073709551615 is the largest unsigned 64-bit number: converted to a signed one it would
  // become -1 and pass a plain range check. 1.0 is refused because the JSON library stores it as a
  // floating-point number.
  for (const Case& c : std::vector<Case>{{"2147483647", true, 2147483647},
                                         {"-2147483648", true, -2147483647 - 1},
                                         {"0", true, 0},
                                         {"2147483648", false, 0},
                                         {"-2147483649", false, 0},
                                         {"18446744073709551615", false, 0},
                                         {"1.0", false, 0},
                                         {"\"3\"", false, 0}}) {
    int v = 0;
    EXPECT_EQ(readText(c.text, v), c.ok) << c.text;
    // A refused row's value is only filler, so it is not compared.
    if (c.ok) {
      EXPECT_EQ(v, c.value) << c.text;
    }
  }
}

TEST(FieldCodec, ColoursReadFromListsAndHexWithAlphaDefaultingToOne) {
  hd::Color c;
  ASSERT_TRUE(readText("\"#FF0080\"", c));
  EXPECT_EQ(c, (hd::Color{1.0f, 0.0f, 128 / 255.0f, 1.0f}));
  ASSERT_TRUE(readText("\"#00000000\"", c));
  EXPECT_EQ(c, (hd::Color{0, 0, 0, 0}));
  // c still has alpha 0 from the read before, so getting 1 here shows that a three-number list
  // sets alpha and does not merely leave it alone.
  ASSERT_TRUE(readText("[0.5, 0.25, 1]", c));
  EXPECT_EQ(c, (hd::Color{0.5f, 0.25f, 1.0f, 1.0f}));
  std::string error;
  EXPECT_FALSE(readText("[1, 1, 1, 1, 1]", c, &error));
  EXPECT_EQ(error, "f.json: Obj: T.x: expected a colour ([r, g, b], [r, g, b, a] or \"#rrggbb\"), got a list");
  EXPECT_FALSE(readText("\"#fff\"", c));
  // Seven characters, the right length for #rrggbb, but a sign is no hex digit, though common
  // number parsers accept one.
  EXPECT_FALSE(readText("\"#+f0000\"", c));
}

TEST(FieldCodec, FloatsOutsideTheFloatRangeAreRejectedAndWrittenShortest) {
  float f = 0;
  // A valid double, but far above the largest float, about 3.4e38.
  EXPECT_FALSE(readText("1e300", f));
  ASSERT_TRUE(readText("3", f));
  EXPECT_EQ(f, 3.0f);
  // Widened to a double, 0.1f would print as 0.10000000149011612, so the writer must pick the
  // shortest digits that suit a float.
  EXPECT_EQ(hd::FieldCodec<float>::write(0.1f).dump(), "0.1");
  EXPECT_EQ(hd::FieldCodec<float>::write(16.666668f).dump(), "16.666668");
  EXPECT_EQ(hd::FieldCodec<glm::vec3>::write({0.1f, -2.5f, 0}).dump(), "[0.1,-2.5,0.0]");
}

TEST(FieldCodec, RotationsAreEulerDegreesInTheFileAndQuaternionsInTheCode) {
  glm::quat q;
  ASSERT_TRUE(readText("[0, 90, 0]", q));
  EXPECT_NEAR(q.y, std::sin(glm::radians(45.0f)), 1e-6f) << "the y component of a 90 degree yaw";
  EXPECT_NEAR(q.w, std::cos(glm::radians(45.0f)), 1e-6f);
  ASSERT_TRUE(readText("[30, -45, 10]", q));
  // q and -q are the same rotation, so the dot product may be 1 or -1 and its size is what counts.
  EXPECT_NEAR(std::fabs(glm::dot(q, hd::eulerToQuat({30, -45, 10}))), 1.0f, 1e-6f);
  EXPECT_EQ(hd::FieldCodec<glm::quat>::write(hd::eulerToQuat({0, -90, 0})).dump(), "[0.0,-90.0,0.0]");
  EXPECT_EQ(hd::FieldCodec<glm::quat>::write(glm::quat(1, 0, 0, 0)).dump(), "[0.0,0.0,0.0]") << "no -0";
  std::string error;
  EXPECT_FALSE(readText("[0, 0, 0, 1]", q, &error)) << "a quaternion's four numbers are not accepted";
  EXPECT_EQ(error, "f.json: Obj: T.x: expected Euler angles in degrees [x, y, z], got a list");
  EXPECT_FALSE(readText("[0, \"a\", 0]", q, &error));
}

TEST(FieldCodec, ReferencesOutsideASceneBuildAreAnErrorNotACrash) {
  registerFixtureTypes();
  hd::ObjectRef o;
  std::string error;
  EXPECT_FALSE(readText("\"#a\"", o, &error));
  EXPECT_EQ(error, "f.json: Obj: T.x: references can only be read while a scene is built");
  EXPECT_TRUE(readText("null", o)) << "null is an absent reference";
  hd::Event e;
  EXPECT_FALSE(readText(R"([{"call": "#a/SetActive", "arg": true}])", e, &error));
  // The path grows as the reader goes down: list entry 0, then its key "call".
  EXPECT_EQ(error, "f.json: Obj: T.x[0].call: bindings can only be read while a scene is built");
}

TEST(FieldCodec, EnumsAndRecordsWriteWhatTheyRead) {
  registerFixtureTypes();
  EXPECT_EQ(hd::FieldCodec<Mood>::write(Mood::Cheerful), "Cheerful");
  EXPECT_EQ(hd::FieldCodec<Mood>::write(static_cast<Mood>(7)), 7) << "a value without a name writes as its number";
  Waypoint w;
  ASSERT_TRUE(readText(R"({"label": "gate", "at": [1, 2, 3]})", w));
  // The text gives neither marker nor wait, yet both are written, with the values a fresh Waypoint
  // holds: null and 0.5.
  EXPECT_EQ(hd::FieldCodec<Waypoint>::write(w),
            (nlohmann::json{{"label", "gate"}, {"at", {1.0, 2.0, 3.0}}, {"marker", nullptr}, {"wait", 0.5}}));
  EXPECT_EQ(hd::FieldCodec<std::vector<Waypoint>>::typeName(), "list<FxWaypoint>");
  EXPECT_EQ(hd::FieldCodec<hd::Ref<Lamp>>::typeName(), "ref<FxLamp>");
}

TEST(FieldCodec, AnOptionalTextTellsNullFromEmpty) {
  const struct {
    const char* json;
    std::optional<std::string> value;
  } cases[] = {{"null", std::nullopt}, {"\"\"", std::string()}, {"\"Walk to the car\"", std::string("Walk to the car")}};
  for (const auto& c : cases) {
    // Starting from a value that no case expects catches a read that succeeds without assigning,
    // above all for null.
    std::optional<std::string> v = "before";
    ASSERT_TRUE(readText(c.json, v)) << c.json;
    EXPECT_EQ(v, c.value) << c.json;
    EXPECT_EQ(hd::FieldCodec<std::optional<std::string>>::write(v), nlohmann::json::parse(c.json));
  }
  std::optional<std::string> v;
  std::string error;
  EXPECT_FALSE(readText("3", v, &error));
  EXPECT_EQ(error, "f.json: Obj: T.x: expected a string, got the number 3");
  EXPECT_EQ(hd::FieldCodec<std::optional<std::string>>::typeName(), "optional<string>");
}

TEST(TypeRegistry, RegisteringATypeAgainReplacesItsFieldsInsteadOfListingThemTwice) {
  registerFixtureTypes();
  // Names only direction, yet opener and leaf are still listed below: a field is replaced by name,
  // and the others keep their place.
  hd::TypeRegistry::instance().add<Door>("FxDoor").field("direction", &Door::direction);
  const hd::TypeInfo* door = hd::TypeRegistry::instance().find("FxDoor");
  ASSERT_NE(door, nullptr);
  EXPECT_EQ(door->fieldNames(), "direction, opener, leaf");
}

}  // namespace
