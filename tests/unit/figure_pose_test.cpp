// Figures posed from their rigs: the gait a pace gives, the foot's cycle planting it on the ground, the
// two-bone reach, the whole pose (a walk that keeps a standing foot still, hands on a held item's
// grips, the angry stance), the rig files' problems and the game's own rigs. Without OpenGL.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <memory>
#include <string>
#include <vector>

#include "platform/animation/figure_pose.h"
#include "platform/animation/figure_rig.h"
#include "platform/text/log.h"

namespace {

void expectNear(glm::vec3 got, glm::vec3 want, float eps, const std::string& what) {
  EXPECT_LT(glm::distance(got, want), eps) << what << ": got (" << got.x << ", " << got.y << ", " << got.z
                                           << "), want (" << want.x << ", " << want.y << ", " << want.z << ")";
}

glm::vec3 at(const glm::mat4& m) { return glm::vec3(m[3]); }

struct LoggedRigs {
  hd::Log log;
  std::shared_ptr<hd::MemoryLogSink> lines = std::make_shared<hd::MemoryLogSink>();
  hd::FigureRigLibrary rigs;
  LoggedRigs() { log.addSink(lines); }
  bool load(const std::string& text) { return rigs.loadText("walker", text, "figures/walker.json", log); }
  std::string errors() const {
    std::string all;
    for (const auto& l : lines->lines()) all += l.text + "\n";
    return all;
  }
};

// A small person: hips at 1, legs of two 0.45 bones, arms of two 0.3 bones from shoulders at 1.5.
constexpr const char* kWalker = R"({
  "height": 1.7, "hips": "hips", "spine": "spine", "head": "head",
  "bones": [
    {"name": "hips", "at": [0, 0.95, 0], "kind": "Box", "size": [0.3, 0.15, 0.2], "color": "legs"},
    {"name": "spine", "parent": "hips", "at": [0, 0.05, 0], "kind": "Capsule", "size": [0.3, 0.5, 0.2], "center": [0, 0.25, 0], "color": "top"},
    {"name": "head", "parent": "spine", "at": [0, 0.5, 0], "kind": "Sphere", "size": [0.2, 0.2, 0.2], "center": [0, 0.1, 0], "color": "skin"},
    {"name": "armL", "parent": "spine", "at": [-0.2, 0.45, 0], "kind": "Capsule", "size": [0.1, 0.3, 0.1], "color": "top"},
    {"name": "forearmL", "parent": "armL", "at": [0, -0.3, 0], "kind": "Capsule", "size": [0.08, 0.3, 0.08], "color": "skin"},
    {"name": "handL", "parent": "forearmL", "at": [0, -0.3, 0]},
    {"name": "armR", "parent": "spine", "at": [0.2, 0.45, 0], "kind": "Capsule", "size": [0.1, 0.3, 0.1], "color": "top"},
    {"name": "forearmR", "parent": "armR", "at": [0, -0.3, 0], "kind": "Capsule", "size": [0.08, 0.3, 0.08], "color": "skin"},
    {"name": "handR", "parent": "forearmR", "at": [0, -0.3, 0]},
    {"name": "thighL", "parent": "hips", "at": [-0.1, 0, 0], "kind": "Capsule", "size": [0.14, 0.45, 0.14], "color": "legs"},
    {"name": "shinL", "parent": "thighL", "at": [0, -0.45, 0], "kind": "Capsule", "size": [0.1, 0.45, 0.1], "color": "legs"},
    {"name": "footL", "parent": "shinL", "at": [0, -0.45, 0]},
    {"name": "thighR", "parent": "hips", "at": [0.1, 0, 0], "kind": "Capsule", "size": [0.14, 0.45, 0.14], "color": "legs"},
    {"name": "shinR", "parent": "thighR", "at": [0, -0.45, 0], "kind": "Capsule", "size": [0.1, 0.45, 0.1], "color": "legs"},
    {"name": "footR", "parent": "shinR", "at": [0, -0.45, 0]}
  ],
  "legs": [{"upper": "thighL", "lower": "shinL", "foot": "footL", "walkPhase": 0, "runPhase": 0},
           {"upper": "thighR", "lower": "shinR", "foot": "footR", "walkPhase": 0.5, "runPhase": 0.5}],
  "arms": [{"upper": "armL", "lower": "forearmL", "hand": "handL", "side": "Left"},
           {"upper": "armR", "lower": "forearmR", "hand": "handR", "side": "Right"}],
  "looks": {"grown": {"colors": {"legs": "#333344", "top": "#aa3344", "skin": "#f0c8a0"}},
            "child": {"height": 0.85, "colors": {"legs": "#333344", "top": "#aa3344", "skin": "#f0c8a0"}}}
})";

TEST(FigureGait, SpeedMixesStandingWalkingAndRunning) {
  const hd::FigureGait walk = hd::figureGaitFor(0.5f), run = hd::figureGaitFor(1.0f);
  EXPECT_GT(run.stepsPerSecond, walk.stepsPerSecond);
  EXPECT_LT(run.duty, 0.5f) << "a run has both feet off the ground between steps";
  EXPECT_GT(walk.duty, 0.5f) << "a walk always has a foot on the ground";
  struct Case {
    float pace;
    hd::FigureGait want;
  };
  const Case cases[] = {
      {0.0f, hd::figureGaitFor(0.0f)},  {-3.0f, hd::figureGaitFor(0.0f)}, {std::nanf(""), hd::figureGaitFor(0.0f)},
      {2.0f, run},
      // Half way between walk and run: every number half way.
      {0.75f, {(walk.stepsPerSecond + run.stepsPerSecond) / 2, (walk.duty + run.duty) / 2, (walk.lift + run.lift) / 2,
               (walk.bob + run.bob) / 2, (walk.armSwingDegrees + run.armSwingDegrees) / 2,
               (walk.armReach + run.armReach) / 2, (walk.leanDegrees + run.leanDegrees) / 2,
               (walk.heightsPerSecond + run.heightsPerSecond) / 2, (walk.wagDegrees + run.wagDegrees) / 2,
               (walk.wagsPerSecond + run.wagsPerSecond) / 2}},
  };
  for (const Case& c : cases) {
    const hd::FigureGait g = hd::figureGaitFor(c.pace);
    EXPECT_NEAR(g.stepsPerSecond, c.want.stepsPerSecond, 1e-5f) << c.pace;
    EXPECT_NEAR(g.duty, c.want.duty, 1e-5f) << c.pace;
    EXPECT_NEAR(g.lift, c.want.lift, 1e-5f) << c.pace;
    EXPECT_NEAR(g.armSwingDegrees, c.want.armSwingDegrees, 1e-4f) << c.pace;
    EXPECT_NEAR(g.heightsPerSecond, c.want.heightsPerSecond, 1e-5f) << c.pace;
  }
  // A slow walk steps at a walk's cadence with smaller movements; standing still does not step.
  const hd::FigureGait slow = hd::figureGaitFor(0.25f);
  EXPECT_EQ(slow.stepsPerSecond, walk.stepsPerSecond);
  EXPECT_NEAR(slow.lift, walk.lift / 2, 1e-5f);
  EXPECT_EQ(hd::figureGaitFor(0.0f).stepsPerSecond, 0.0f);
  // The pace a ground speed makes comes back to the speed's pace.
  for (float pace : {0.25f, 0.5f, 0.8f, 1.0f})
    EXPECT_NEAR(hd::paceForSpeed(hd::figureGaitFor(pace).heightsPerSecond), pace, 1e-4f) << pace;
  EXPECT_EQ(hd::paceForSpeed(0.02f), 0.0f) << "a drift is no walk";
  EXPECT_EQ(hd::paceForSpeed(50.0f), 1.0f);
}

TEST(FigureGait, SmallerFiguresAndLongerStridesStepQuicker) {
  const hd::FigureGait walk = hd::figureGaitFor(0.5f);
  const float grown = hd::strideRate(walk, 1.75f, 1.0f, 1.0f);
  EXPECT_NEAR(grown, walk.stepsPerSecond / 2, 1e-5f);
  EXPECT_NEAR(hd::strideRate(walk, 0.4375f, 0.25f, 0.25f), grown * 2, 1e-4f) << "a quarter the height, twice the rate";
  // Too fast for the longest sweep: the rate grows with the speed.
  EXPECT_NEAR(hd::strideRate(walk, 1.75f, 1.0f, 20.0f), 2 * hd::strideRate(walk, 1.75f, 1.0f, 10.0f), 1e-3f);
}

TEST(FootCycle, TheFootStandsThenSwingsForward) {
  struct Case {
    float phase;
    glm::vec2 want;  // ahead of the hip, above the ground
  };
  const float stride = 0.6f, lift = 0.1f, duty = 0.6f;
  const Case cases[] = {
      {0.0f, {0.3f, 0.0f}},   {0.3f, {0.0f, 0.0f}},   {0.6f, {-0.3f, 0.0f}},  // on the ground, moving back
      {0.8f, {0.0f, 0.1f}},                                                   // the middle of the swing, at the top
      {1.0f, {0.3f, 0.0f}},   {-0.7f, {0.0f, 0.0f}},  {2.3f, {0.0f, 0.0f}},   // cycles repeat
  };
  for (const Case& c : cases) {
    const glm::vec2 got = hd::footCycle(c.phase, duty, stride, lift);
    EXPECT_NEAR(got.x, c.want.x, 1e-4f) << "phase " << c.phase;
    EXPECT_NEAR(got.y, c.want.y, 1e-4f) << "phase " << c.phase;
  }
  // Standing (no stride) the foot stays under the hip all the way round.
  for (float p = 0.0f; p < 1.0f; p += 0.1f) EXPECT_EQ(hd::footCycle(p, 1.0f, 0.0f, 0.0f), glm::vec2(0.0f));
}

TEST(TwoBoneReach, ReachesATargetInRangeAndStopsAtTheLimitOtherwise) {
  struct Case {
    const char* what;
    glm::vec3 target;
    bool reached;
    glm::vec3 end;
  };
  const glm::vec3 root{0, 1, 0};
  const Case cases[] = {
      {"in reach", {0.3f, 0.6f, 0.2f}, true, {0.3f, 0.6f, 0.2f}},
      {"too far: stretched straight towards it", {0, 1, 2}, false, {0, 1, 0.9f - 1e-4f}},
      {"too near: folded as far as it goes", {0, 1, 0.05f}, false, {0, 1, 0.1f + 1e-4f}},
      {"at the root itself: folded, pointing down", {0, 1, 0}, false, {0, 0.9f - 1e-4f, 0}},
  };
  for (const Case& c : cases) {
    const hd::TwoBoneReach r = hd::solveTwoBone(root, c.target, 0.5f, 0.4f, {0, 0, 1});
    EXPECT_EQ(r.reached, c.reached) << c.what;
    expectNear(r.end, c.end, 1e-3f, c.what);
    EXPECT_NEAR(glm::distance(root, r.joint), 0.5f, 1e-4f) << c.what << ": the upper bone keeps its length";
    EXPECT_NEAR(glm::distance(r.joint, r.end), 0.4f, 1e-4f) << c.what << ": the lower bone keeps its length";
  }
  // The joint bends the way it is asked to.
  const hd::TwoBoneReach knee = hd::solveTwoBone({0, 1, 0}, {0, 0.2f, 0}, 0.5f, 0.4f, {0, 0, 1});
  EXPECT_GT(knee.joint.z, 0.05f);
  const hd::TwoBoneReach back = hd::solveTwoBone({0, 1, 0}, {0, 0.2f, 0}, 0.5f, 0.4f, {0, 0, -1});
  EXPECT_LT(back.joint.z, -0.05f);
}

struct Posed {
  LoggedRigs loaded;
  const hd::FigureRig* rig = nullptr;
  std::vector<glm::mat4> bones;
  Posed() {
    EXPECT_TRUE(loaded.load(kWalker)) << loaded.errors();
    rig = loaded.rigs.find("walker");
  }
  void pose(const hd::FigureMotion& m, const char* look = "grown") { hd::poseFigure(*rig, *rig->look(look), m, bones); }
  glm::vec3 of(const char* bone) const { return at(bones[rig->bone(bone)]); }
};

TEST(FigurePose, AStandingFootStaysWhereItIsWhileTheBodyWalksOverIt) {
  for (float pace : {0.5f, 1.0f}) {
    Posed p;
    const hd::FigureGait gait = hd::figureGaitFor(pace);
    const float speed = gait.heightsPerSecond * 1.7f;
    const float rate = hd::strideRate(gait, 1.7f, 1.0f, speed);
    // Frames of a figure moving along +z: the left foot in the world, while its cycle has it on the
    // ground (phases 0.05 to duty - 0.05), must not move.
    std::vector<glm::vec3> planted;
    for (int frame = 0; frame < 120; ++frame) {
      const double seconds = frame / 120.0;
      hd::FigureMotion m;
      m.pace = pace;
      m.groundSpeed = speed;
      m.strides = seconds * rate;
      p.pose(m);
      const double phase = m.strides - std::floor(m.strides);
      const glm::vec3 world = p.of("footL") + glm::vec3(0, 0, static_cast<float>(seconds) * speed);
      if (phase > 0.05 && phase < gait.duty - 0.05) planted.push_back(world);
      if (m.strides > 1.0) break;
    }
    ASSERT_GT(planted.size(), 3u) << "pace " << pace;
    for (const glm::vec3& w : planted) {
      expectNear(w, planted.front(), 2e-3f, "a planted foot at pace " + std::to_string(pace));
      EXPECT_NEAR(w.y, 0.05f, 1e-3f) << "the ankle as high over the ground as at rest";
    }
  }
}

TEST(FigurePose, ShapesFollowTheLookAndHandsReachTheirTargets) {
  Posed p;
  hd::FigureMotion still;
  p.pose(still);
  // At rest the bones are where the rig puts them (the knees a hair bent, so the hips a hair lower).
  EXPECT_NEAR(p.of("hips").y, 0.95f, 0.02f);
  EXPECT_NEAR(p.of("footL").y, 0.05f, 1e-3f);
  EXPECT_LT(p.of("handL").y, 1.0f) << "arms hang";
  // A child look is the same rig, half as tall.
  p.pose(still, "child");
  EXPECT_NEAR(p.of("head").y, (0.95f + 0.05f + 0.5f) * 0.5f, 0.02f);

  struct Case {
    const char* what;
    float weight;
    glm::vec3 target;
    bool atTarget;
  };
  const Case cases[] = {
      {"full weight, in reach", 1.0f, {-0.15f, 1.1f, 0.35f}, true},
      {"no weight: the arm hangs", 0.0f, {-0.15f, 1.1f, 0.35f}, false},
      {"full weight, out of reach: as near as the arm goes", 1.0f, {-0.2f, 1.4f, 3.0f}, false},
  };
  for (const Case& c : cases) {
    hd::FigureMotion m;
    m.reaches.push_back({hd::RigSide::Left, c.target, c.weight});
    p.pose(m);
    const bool reached = glm::distance(p.of("handL"), c.target) < 1e-3f;
    EXPECT_EQ(reached, c.atTarget) << c.what;
    EXPECT_LT(glm::distance(p.of("handR"), c.target), glm::distance(p.of("handL"), c.target) + 1.0f);
    if (!c.atTarget && c.weight > 0) {
      EXPECT_NEAR(glm::distance(p.of("armL"), p.of("handL")), 0.6f, 2e-3f) << c.what << ": stretched to its length";
    }
  }
  // One arm's reach leaves the other swinging free.
  hd::FigureMotion left;
  left.reaches.push_back({hd::RigSide::Left, {-0.15f, 1.1f, 0.35f}, 1.0f});
  p.pose(left);
  EXPECT_LT(p.of("handR").y, 1.0f);

  // Angry: hands on the hips, elbows out past the shoulders.
  hd::FigureMotion angry;
  angry.angry = true;
  p.pose(angry);
  EXPECT_LT(glm::distance(p.of("handL"), p.of("hips")), 0.25f);
  EXPECT_LT(p.of("forearmL").x, p.of("armL").x);
  EXPECT_GT(p.of("forearmR").x, p.of("armR").x);
}

// Seated (the driver, a passenger, a baby on an arm): the hips on the seat at the origin, thighs along
// it, shins sloping down to feet well ahead, the head over the hips, hands in the lap or on
// what their reaches hold (the wheel); a moving seat makes no step.
TEST(FigurePose, ASeatedFigureSitsOnItsOriginAndHoldsWhatItReachesFor) {
  Posed p;
  const float height = 1.7f;
  struct Case {
    const char* what;
    float pace, groundSpeed;
    double strides;
    bool wheel;
  };
  std::vector<glm::mat4> still;
  for (const Case& c : {Case{"parked", 0.0f, 0.0f, 0.0, false}, Case{"riding at speed", 1.0f, 12.0f, 7.3, false},
                        Case{"at the wheel", 0.0f, 0.0f, 0.0, true}, Case{"at the wheel, driving", 0.5f, 9.0f, 2.6, true}}) {
    hd::FigureMotion m;
    m.seated = true;
    m.pace = c.pace;
    m.groundSpeed = c.groundSpeed;
    m.strides = c.strides;
    const glm::vec3 gripL{-0.17f, 0.5f, 0.45f}, gripR{0.17f, 0.5f, 0.45f};  // a wheel before the chest
    if (c.wheel) {
      m.reaches.push_back({hd::RigSide::Left, gripL, 1.0f});
      m.reaches.push_back({hd::RigSide::Right, gripR, 1.0f});
    }
    p.pose(m);
    const glm::vec3 hips = p.of("hips");
    EXPECT_NEAR(hips.y, hd::kSeatLift * height, 1e-3f) << c.what;
    EXPECT_NEAR(hips.z, 0.0f, 1e-3f) << c.what;
    for (const char* side : {"L", "R"}) {
      const glm::vec3 thigh = p.of((std::string("thigh") + side).c_str());
      const glm::vec3 knee = p.of((std::string("shin") + side).c_str());
      const glm::vec3 ankle = p.of((std::string("foot") + side).c_str());
      EXPECT_NEAR(knee.y, thigh.y + 0.05f, 0.06f) << c.what << ": the thigh along the seat, the knee a little up";
      EXPECT_GT(knee.z, 0.25f) << c.what << ": the knee ahead";
      EXPECT_NEAR(ankle.y, thigh.y - 0.27f, 0.02f) << c.what << ": the shin slopes down";
      EXPECT_GT(ankle.z, knee.z + 0.25f) << c.what << ": the foot ahead of the knee";
      EXPECT_NEAR(glm::distance(thigh, knee), 0.45f, 1e-3f) << c.what;
      EXPECT_NEAR(glm::distance(knee, ankle), 0.45f, 1e-3f) << c.what;
    }
    const glm::vec3 head = p.of("head");
    EXPECT_GT(head.y, hips.y + 0.5f) << c.what << ": sitting up";
    EXPECT_LT(head.z, hips.z) << c.what << ": the back leans a little back";
    EXPECT_GT(head.z, hips.z - 0.15f) << c.what;
    if (c.wheel) {
      expectNear(p.of("handL"), gripL, 1e-3f, std::string(c.what) + ": left hand on the wheel");
      expectNear(p.of("handR"), gripR, 1e-3f, std::string(c.what) + ": right hand on the wheel");
    } else {
      for (const char* hand : {"handL", "handR"}) {
        EXPECT_LT(p.of(hand).y, hips.y + 0.2f) << c.what << ": " << hand << " in the lap";
        EXPECT_GT(p.of(hand).z, 0.15f) << c.what << ": " << hand << " on the thighs";
      }
    }
    // However fast the seat moves or whatever the stride says, the pose is the parked one.
    if (!c.wheel) {
      if (still.empty()) still = p.bones;
      for (size_t i = 0; i < still.size(); ++i) EXPECT_EQ(p.bones[i], still[i]) << c.what << ": bone " << i;
    }
  }
}

TEST(FigureRigFile, EachProblemNamesTheFileAndTheFieldAndLoadsNoRig) {
  struct Case {
    const char* what;
    std::string from, to;  // the edit of the good file
    const char* message;
  };
  const Case cases[] = {
      {"unknown field", R"("height": 1.7,)", R"("height": 1.7, "wings": 2,)", "figures/walker.json: rig.wings: unknown field"},
      {"parent not declared before", R"("parent": "hips", "at": [0, 0.05, 0])", R"("parent": "chest", "at": [0, 0.05, 0])",
       "bones[1].parent: no earlier bone 'chest'"},
      {"a bone twice", R"({"name": "handR", "parent")", R"({"name": "handL", "parent")", "bones[8].name: a second bone 'handL'"},
      {"a limb that is no chain", R"("lower": "shinR", "foot": "footR")", R"("lower": "shinR", "foot": "footL")",
       "legs[1].foot: 'footL' is not a child of 'shinR'"},
      {"a colour slot no look fills", R"("color": "skin"},)", R"("color": "eyes"},)", "no colour for slot 'eyes' (bone 'head')"},
      {"bad colour", R"("#aa3344", "skin": "#f0c8a0"}},)", R"("#aa3344", "skin": "pink"}},)", "looks.grown.colors.skin:"},
      {"bad side", R"("side": "Right")", R"("side": "Middle")", "arms[1].side: expected \"Left\" or \"Right\""},
      {"negative size", R"("size": [0.2, 0.2, 0.2])", R"("size": [0.2, -0.2, 0.2])", "bones[2].size: expected sizes of at least 0"},
      {"no hips", R"("hips": "hips",)", "", "rig.hips: missing"},
      {"not JSON", "{", "", "figures/walker.json"},
  };
  for (const Case& c : cases) {
    std::string text = kWalker;
    const size_t where = text.find(c.from);
    ASSERT_NE(where, std::string::npos) << c.what;
    text.replace(where, c.from.size(), c.to);
    LoggedRigs rigs;
    EXPECT_FALSE(rigs.load(text)) << c.what;
    EXPECT_EQ(rigs.rigs.find("walker"), nullptr) << c.what;
    EXPECT_NE(rigs.errors().find(c.message), std::string::npos) << c.what << "\n" << rigs.errors();
  }
}

TEST(FigureRigFile, TheGamesRigsLoadAndEveryLookStandsOnItsFeet) {
  LoggedRigs rigs;
  EXPECT_TRUE(rigs.rigs.loadDirectory(std::string(HOMEDAY_SOURCE_DIR) + "/content/figures", rigs.log)) << rigs.errors();
  ASSERT_NE(rigs.rigs.find("person"), nullptr);
  ASSERT_NE(rigs.rigs.find("dog"), nullptr);
  for (const char* name : {"person", "dog"}) {
    const hd::FigureRig& rig = *rigs.rigs.find(name);
    for (const hd::RigLook& look : rig.looks) {
      std::vector<glm::mat4> bones;
      hd::poseFigure(rig, look, {}, bones);
      for (const hd::RigLeg& leg : rig.legs) {
        // The foot's solid's lowest point is on the ground.
        const hd::RigBone& foot = rig.bones[leg.foot];
        const float scale = look.height / rig.height;
        const float sole = (at(bones[leg.foot]).y / scale + foot.center.y - foot.size.y / 2) * scale;
        EXPECT_NEAR(sole, 0.0f, 0.01f * look.height) << name << " " << look.name << " " << foot.name;
      }
      float top = 0.0f;
      for (size_t i = 0; i < rig.bones.size(); ++i) top = std::max(top, at(bones[i]).y);
      EXPECT_LT(top, look.height) << name << " " << look.name;
    }
  }
}

}  // namespace
