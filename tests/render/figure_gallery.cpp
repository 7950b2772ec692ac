// Draws every look of the game's rigs (content/figures) in each of the ways it moves: standing,
// walking, running, carrying a box in both hands, talking, angry and seated at a steering wheel (the
// people), each after a second and a half of doing it, seen from the front and a little to the side on a grey ground, written to
// OUT/LOOK-STATE.png. For looking at the figures after a change to a rig or to the posing; needs a
// display (xvfb-run with LIBGL_ALWAYS_SOFTWARE=1 where there is none).
// Usage: render_figure_gallery CONTENT OUT [WIDTHxHEIGHT]
#include <fmt/format.h>

#include <filesystem>
#include <glm/gtc/quaternion.hpp>
#include <iostream>
#include <memory>
#include <string>

#include "app/command_options.h"
#include "platform/animation/animation_animator.h"
#include "platform/animation/animation_figure.h"
#include "platform/animation/animation_rig_layer.h"
#include "platform/animation/animation_system.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/view/camera.h"
#include "platform/view/light.h"
#include "platform/view/shape.h"
#include "render/gl/frame_scene.h"
#include "render/gl/png_file.h"
#include "render/gl/render_target.h"
#include "render/gl/shape_renderer.h"
#include "render/window.h"

namespace {

enum class Doing { Standing, Walking, Running, Carrying, Talking, Angry, Seated };
constexpr std::pair<Doing, const char*> kDoings[] = {{Doing::Standing, "standing"}, {Doing::Walking, "walking"},
                                                     {Doing::Running, "running"},   {Doing::Carrying, "carrying"},
                                                     {Doing::Talking, "talking"},   {Doing::Angry, "angry"},
                                                     {Doing::Seated, "seated"}};

// A shape of `kind` and `size` on a new object under `parent` at `at`.
void addSolid(hd::Engine& engine, hd::SceneObject* parent, glm::vec3 at, hd::ShapeKind kind, glm::vec3 size, hd::Color color) {
  hd::ObjectRef o = engine.createObject("Solid", parent);
  o->transform().setLocalPosition(at);
  auto shape = o->addComponent<hd::Shape>();
  shape->kind = kind;
  shape->size = size;
  shape->color = color;
}

// Two holds for the hands (RigLayers) under `parent`, `halfSpan` left and right of `middle`.
void addHandHolds(hd::Engine& engine, hd::SceneObject* parent, glm::vec3 middle, float halfSpan) {
  for (const auto& [side, x] : {std::pair{hd::RigSide::Left, -halfSpan}, std::pair{hd::RigSide::Right, halfSpan}}) {
    hd::ObjectRef grip = engine.createObject("Grip", parent);
    grip->transform().setLocalPosition(middle + glm::vec3(x, 0, 0));
    auto layer = grip->addComponent<hd::RigLayer>();
    layer->arm = side;
    layer->target = grip;
  }
}

constexpr double kFrameSeconds = 1.0 / 60;

}  // namespace

int main(int argc, char** argv) {
  int width = 640, height = 640;
  if (argc < 3 || (argc > 3 && !hd::parseWindowSize(argv[3], width, height))) {
    std::cerr << "usage: " << argv[0] << " CONTENT OUT [WIDTHxHEIGHT]\n";
    return 2;
  }
  const std::filesystem::path content = argv[1], out = argv[2];
  std::filesystem::create_directories(out);
  std::string error;
  std::unique_ptr<hd::Window> window = hd::Window::open({"Homeday figures", width, height, true}, error);
  if (!window) {
    std::cerr << error << "\n";
    return 1;
  }
  hd::ShapeRenderer renderer;
  hd::RenderTarget target;
  int shots = 0;
  hd::FigureRigLibrary rigs;
  {
    hd::Engine probe;
    if (!rigs.loadDirectory((content / hd::FigureRigLibrary::kContentPath).string(), probe.log())) return 1;
  }
  for (const char* rigName : {"person", "dog"}) {
    const hd::FigureRig* rig = rigs.find(rigName);
    if (!rig) continue;
    for (const hd::RigLook& look : rig->looks) {
      for (const auto& [doing, doingName] : kDoings) {
        if (std::string(rigName) == "dog" && doing != Doing::Walking && doing != Doing::Running && doing != Doing::Standing)
          continue;
        hd::Engine engine;
        auto& animation = static_cast<hd::AnimationSystem&>(engine.addSystem(std::make_unique<hd::AnimationSystem>()));
        animation.library().loadDirectory((content / "animators").string(), engine.log());
        animation.rigs().loadDirectory((content / hd::FigureRigLibrary::kContentPath).string(), engine.log());
        const float h = look.height;
        hd::ObjectRef camera = engine.createObject("Camera");
        camera->transform().setPosition({1.4f * h, 0.75f * h, 2.6f * h});
        camera->transform().setRotation(glm::quatLookAtLH(glm::normalize(glm::vec3(-1.4f, -0.25f, -2.6f)), glm::vec3(0, 1, 0)));
        camera->addComponent<hd::Camera>()->fieldOfView = 40;
        hd::ObjectRef sun = engine.createObject("Sun");
        sun->transform().setRotation(glm::quat(glm::radians(glm::vec3(50, 150, 0))));
        sun->addComponent<hd::Light>();
        hd::ObjectRef ground = engine.createObject("Ground");
        auto plane = ground->addComponent<hd::Shape>();
        plane->kind = hd::ShapeKind::Plane;
        plane->size = {60, 0, 60};
        plane->color = {0.55f, 0.6f, 0.5f, 1};
        hd::ObjectRef figureObject = engine.createObject("Figure");
        auto animator = figureObject->addComponent<hd::Animator>();
        animator->setControllerName(std::string(rigName) == "dog" ? "dog" : "character");
        auto figure = figureObject->addComponent<hd::Figure>();
        figure->setRigName(rigName);
        figure->setLookName(look.name);
        const float pace = doing == Doing::Running ? 1.0f : doing == Doing::Walking ? 0.5f : 0.0f;
        if (pace > 0.0f) animator->setFloat("Speed", pace);
        if (doing == Doing::Angry) animator->setBool("Angry", true);
        if (doing == Doing::Seated) {
          // On a seat as high as a car's over the ground, the hands on a wheel before the chest.
          figure->seated = true;
          figureObject->transform().setPosition({0.0f, 0.3f * h, 0.0f});
          const hd::Color seat{0.3f, 0.3f, 0.34f, 1}, wheel{0.12f, 0.13f, 0.15f, 1};
          addSolid(engine, figureObject.get(), glm::vec3(0, -0.15f, -0.02f) * h, hd::ShapeKind::Box, glm::vec3(0.3f, 0.3f, 0.3f) * h, seat);
          addSolid(engine, figureObject.get(), glm::vec3(0, 0.2f, -0.2f) * h, hd::ShapeKind::Box, glm::vec3(0.3f, 0.4f, 0.06f) * h, seat);
          addSolid(engine, figureObject.get(), glm::vec3(0, 0.22f, 0.22f) * h, hd::ShapeKind::Sphere, glm::vec3(0.22f, 0.22f, 0.02f) * h, wheel);
          addHandHolds(engine, figureObject.get(), glm::vec3(0, 0.256f, 0.196f) * h, 0.095f * h);
        }
        if (doing == Doing::Carrying) {
          hd::ObjectRef box = engine.createObject("Box", figureObject.get());
          box->transform().setLocalPosition(glm::vec3(0, 0.6f, 0.3f) * h);
          auto solid = box->addComponent<hd::Shape>();
          solid->size = glm::vec3(0.26f, 0.16f, 0.2f) * h;
          solid->color = {0.85f, 0.35f, 0.3f, 1};
          addHandHolds(engine, box.get(), glm::vec3(0.0f), 0.13f * h);
        }
        // A second and a half of it: the figure walks and runs along its +z on the spot of the picture
        // (the ground moves under it), and the camera follows.
        const float speed = hd::figureGaitFor(pace).heightsPerSecond * h;
        hd::FrameLooks looks;
        // The mouth opens and shuts with the game's clock: a talking figure is shown with it open.
        const int frames = doing == Doing::Talking ? 83 : 90;
        for (int frame = 0; frame < frames; ++frame) {
          if (doing == Doing::Talking && frame == 30) animator->setTrigger("Talk");
          const glm::vec3 step{0.0f, 0.0f, speed * static_cast<float>(kFrameSeconds)};
          figureObject->transform().setPosition(figureObject->transform().position() + step);
          camera->transform().setPosition(camera->transform().position() + step);
          engine.runFrame(kFrameSeconds);
          const hd::FrameScene scene = hd::collectFrameScene(engine, static_cast<float>(width) / static_cast<float>(height), looks);
          if (frame + 1 < frames) continue;
          target.resize(width, height);
          target.bindForDrawing();
          renderer.draw(scene, width, height);
          target.resolve();
          const auto file = out / fmt::format("{}-{}.png", look.name, doingName);
          if (!hd::writePng(file, width, height, target.readPixels(), error)) {
            std::cerr << error << "\n";
            return 1;
          }
          ++shots;
        }
      }
    }
  }
  std::cout << shots << " pictures in " << out.string() << "\n";
  return 0;
}
