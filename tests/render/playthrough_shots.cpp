// Draws a scenario script's run as a player would see it: the script is played as `homeday run` plays
// it (fixed 1/60 s frames, the game's content), and after each command that runs frames the frame is
// drawn as the window draws it (the 3D image, then the UI) and written to OUT/NNN-LINE-COMMAND.png.
// For looking at the game's image along its playthroughs without clicking through them; needs a
// display (xvfb-run with LIBGL_ALWAYS_SOFTWARE=1 where there is none). The 3D image is drawn at the
// render scale the window takes by default on the driver (HOMEDAY_RENDER_SCALE, a percentage, over it).
// Usage: render_playthrough_shots CONTENT SCRIPT OUT [WIDTHxHEIGHT] [--debug-view]
// (--debug-view: with the window's F3 debug view on).
#include <cstdlib>
#include <fmt/format.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>

#include "app/command_options.h"
#include "app/focus_commands.h"
#include "app/input_commands.h"
#include "app/scenario_runner.h"
#include "app/scenario_script.h"
#include "app/services_commands.h"
#include "core/game_statics.h"
#include "core/game_types.h"
#include "platform/core/engine.h"
#include "platform/services/temp_folder.h"
#include "platform/ui/ui_sprite_library.h"
#include "render/gl/frame_scene.h"
#include "render/gl/png_file.h"
#include "render/gl/render_target.h"
#include "render/gl/gl_driver.h"
#include "render/gl/scaled_image.h"
#include "render/gl/shape_renderer.h"
#include "render/settings/render_scale.h"
#include "render/ui/ad_overlay.h"
#include "render/ui/ui_layout.h"
#include "render/ui/ui_renderer.h"
#include "render/window.h"

int main(int argc, char** argv) {
  int width = 1280, height = 720;
  const bool debugView = argc > 5 && std::string(argv[5]) == "--debug-view";
  if (argc < 4 || (argc > 4 && !hd::parseWindowSize(argv[4], width, height)) || (argc > 5 && !debugView)) {
    std::cerr << "usage: " << argv[0] << " CONTENT SCRIPT OUT [WIDTHxHEIGHT] [--debug-view]\n";
    return 2;
  }
  std::ifstream in(argv[2]);
  std::stringstream text;
  text << in.rdbuf();
  hd::ScenarioScript script;
  std::string error;
  if (!in || !hd::parseScenarioScript(text.str(), argv[2], script, error)) {
    std::cerr << (error.empty() ? std::string(argv[2]) + ": cannot be read" : error) << "\n";
    return 2;
  }
  const std::filesystem::path out = argv[3];
  std::filesystem::create_directories(out);

  std::unique_ptr<hd::Window> window = hd::Window::open({"Homeday shots", width, height, true}, error);
  if (!window) {
    std::cerr << error << "\n";
    return 1;
  }
  game::registerGameTypes();
  game::resetGameStatics();
  hd::TempFolder data("hd-shots");
  hd::CommandOptions options;
  options.contentDir = argv[1];
  hd::Engine engine;
  hd::ShapeRenderer renderer;
  hd::SpriteLibrary sprites;
  sprites.loadFile((options.contentDir / hd::SpriteLibrary::kContentPath).string());
  hd::UiRenderer ui(sprites, engine.log());
  hd::RenderTarget target;
  hd::ScaledImage scaled;
  // The render scale the window takes on this driver by default, or HOMEDAY_RENDER_SCALE's percentage.
  const float renderScale = std::getenv("HOMEDAY_RENDER_SCALE")
                                ? static_cast<float>(std::atof(std::getenv("HOMEDAY_RENDER_SCALE"))) / 100.0f
                                : hd::renderScaleFor(hd::kRenderScaleAuto, hd::softwareRenderer());
  hd::FrameLooks looks;
  std::ostringstream log;
  hd::ScenarioRunner runner(engine, log);
  hd::addInputCommands(runner);
  hd::addServicesCommands(runner);
  hd::addFocusCommands(runner);
  if (!hd::setUpGameEngine(engine, options, data.path(), true, std::cerr)) return 1;
  runner.setFirstScene(engine.app().config().firstScene);

  const std::set<std::string> runsFrames{"start", "frames", "seconds", "click", "move", "drive", "button", "input", "look",
                                         "teleport", "until-log", "expect-no-log"};
  int shot = 0;
  for (const hd::ScenarioCommand& command : script.commands) {
    hd::ScenarioScript one;
    one.file = script.file;
    one.commands = {command};
    if (runner.run(one) != hd::ScenarioStatus::Passed) {
      std::cerr << log.str();
      return 1;
    }
    if (!runsFrames.contains(command.name)) continue;
    target.resize(width, height);
    target.bindForDrawing();
    const hd::FrameScene scene = hd::collectFrameScene(engine, static_cast<float>(width) / static_cast<float>(height), looks);
    int drawWidth = width, drawHeight = height;
    scaled.begin(width, height, renderScale, drawWidth, drawHeight);
    renderer.draw(scene, drawWidth, drawHeight);
    if (scene.hasCamera) ui.drawWorld(engine, scene.view, scene.projection, width, height, drawWidth, drawHeight);
    target.bindForOverlay();  // the stretched image and the UI test no depth
    scaled.finish();
    hd::UiFrame frame = hd::layOutUi(engine, static_cast<float>(width), static_cast<float>(height));
    if (debugView && scene.hasCamera)
      frame.debugLines = hd::projectDebugLines(hd::collectDebugLines(engine), scene.projection * scene.view,
                                               static_cast<float>(width), static_cast<float>(height));
    const hd::AdOverlayFrame ads = hd::layOutAdOverlay(engine, frame.screen);
    frame.draws.insert(frame.draws.end(), ads.draws.begin(), ads.draws.end());
    ui.draw(frame, width, height);
    target.resolve();
    const auto file = out / fmt::format("{:03}-{:03}-{}.png", ++shot, command.line, command.name);
    if (!hd::writePng(file, width, height, target.readPixels(), error)) {
      std::cerr << error << "\n";
      return 1;
    }
  }
  std::cout << shot << " shots in " << out.string() << "\n";
  return 0;
}
