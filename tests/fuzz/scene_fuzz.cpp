// A scene file from anywhere, as the game meets it: the content checker (every loader stage, then the
// game's authoring rules) and, when it finds nothing wrong, the game itself: the scene loaded with the
// game's types and played for a second. Neither stage may crash; every problem names its file; a scene
// the checker passes loads. The scene stands alone beside a copy of the game's prefabs, settings and
// libraries (animators, figures, clips, sprites), so prefab instances in it resolve as in the game.
#include <filesystem>
#include <memory>
#include <string>

#include "core/game_statics.h"
#include "core/game_types.h"
#include "fuzz_target.h"
#include "platform/core/engine.h"
#include "platform/core/platform_types.h"
#include "platform/core/standard_systems.h"
#include "platform/scene/scene_loader.h"
#include "platform/scene/scene_validator.h"
#include "platform/text/log.h"

namespace {

namespace fs = std::filesystem;

// The game's content without its scenes: each input is the one scene there.
const fs::path& contentRoot() {
  static const fs::path root = [] {
    const fs::path source = HOMEDAY_SOURCE_DIR "/content";
    const fs::path out = fuzz::scratch() / "content";
    std::error_code ec;
    for (const char* folder : {"animators", "audio", "config", "figures", "prefabs", "ui"}) {
      fs::create_directories(out / folder, ec);
      fs::copy(source / folder, out / folder, fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
      if (ec) fuzz::fail("cannot copy the game's content to the scratch folder");
    }
    fs::create_directories(out / "scenes", ec);
    game::registerGameTypes();
    hd::registerPlatformTypes();
    return out;
  }();
  return root;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fs::path& root = contentRoot();
  const fs::path file = root / "scenes" / "fuzz.json";
  fuzz::writeFile(file, fuzz::text(data, size));

  const hd::ValidationReport report = hd::validateContent(root);
  for (const hd::ValidationProblem& p : report.problems) {
    fuzz::check(!p.file.empty(), "a problem names its file");
    fuzz::check(!p.message.empty(), "a problem says what is wrong");
  }
  if (!report.problems.empty() || report.scenes != 1) return 0;

  const std::string name = hd::readSceneName(file);
  fuzz::check(!name.empty(), "a scene the checker counted has a name");
  game::resetGameStatics();
  hd::Engine engine;
  engine.log().addSink(std::make_shared<hd::MemoryLogSink>());
  std::string error;
  if (!hd::setUpEngine(engine, {root, {}, true, nullptr}, error)) fuzz::fail("the game's content does not set up");
  fuzz::check(engine.scenes().loadNow(name), "a scene the checker passes loads");
  for (int frame = 0; frame < 60; ++frame) engine.runFrame(1.0 / 60.0);
  return 0;
}
