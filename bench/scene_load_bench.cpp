// Loading a generated 5,000-object scene file: read, parse, validate, build, switch and the load pass.
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "bench_summary.h"
#include "platform/core/engine.h"
#include "platform/core/platform_types.h"
#include "platform/scene/scene_loader.h"
#include "platform/services/temp_folder.h"
#include "platform/core/type_registry.h"

namespace {

// Writes a scene of nested rooms and crates as JSON to a temporary folder, then times loading it
// by name. The component type is registered before the first load, since the file names it and
// sets its fields. One engine serves all iterations, so from the second on a load also replaces
// the scene loaded before it.
class Crate : public hd::Component {
 public:
  int weight = 1;
  float drag = 0.5f;
  std::string label;
  hd::ObjectRef next;
  void onCreate() override { ++created; }
  int created = 0;
};

// 100 rooms of 49 crates: each object has a transform, a Crate referring to its neighbour, and every
// seventh a Text and an Image as the UI would.
std::string generateScene(int rooms, int perRoom) {
  std::string s = R"({"scene": "Big", "objects": [)";
  for (int r = 0; r < rooms; ++r) {
    if (r) s += ",";
    s += R"({"id": "room)" + std::to_string(r) + R"(", "name": "Room)" + std::to_string(r) + R"(", "children": [)";
    for (int c = 0; c < perRoom; ++c) {
      std::string id = fmt::format("c{}_{}", r, c);
      // Wraps within the room: with 49 crates, c0_48 refers back to c0_0, while the others refer
      // to an id that comes later in the file.
      std::string next = fmt::format("c{}_{}", r, (c + 1) % perRoom);
      if (c) s += ",";
      s += R"({"id": ")" + id + R"(", "name": "Crate)" + std::to_string(c) + R"(", "tag": "Crate",)";
      s += R"("transform": {"position": [)" + std::to_string(c) + R"(, 0, )" + std::to_string(r) +
           R"(], "rotation": [0, 45, 0]}, "components": [)";
      s += R"({"type": "BenchCrate", "weight": )" + std::to_string(c) + R"(, "drag": 0.25, "label": "crate )" + id +
           R"(", "next": "#)" + next + R"("})";
      // Crates 0, 7, up to 42 match, so seven per room and 700 in the scene.
      if (c % 7 == 0) s += R"(, {"type": "Text", "text": "Crate"}, {"type": "Image", "color": [1, 0.5, 0.25]})";
      s += "]}";
    }
    s += "]}";
  }
  return s + "]}";
}

struct Content {
  hd::TempFolder folder{"hd-bench"};
  // Declared after folder, because members initialize in declaration order and this reads its
  // path.
  std::filesystem::path root = folder.path();
  Content() {
    if (!folder.ok()) std::abort();
    std::filesystem::create_directories(root / "scenes");
    // The temporary stream closes at the end of this statement, so the file is complete before a
    // load reads it.
    std::ofstream(root / "scenes" / "big.json") << generateScene(100, 49);
  }
};

void loadScene(benchmark::State& state) {
  hd::registerPlatformTypes();
  // The name and field keys must match those generateScene writes.
  hd::TypeRegistry::instance()
      .add<Crate>("BenchCrate")
      .field("weight", &Crate::weight)
      .field("drag", &Crate::drag)
      .field("label", &Crate::label)
      .field("next", &Crate::next);
  Content content;
  hd::Engine engine;
  engine.scenes().addProvider(std::make_shared<hd::JsonSceneProvider>(content.root));
  for (auto _ : state) {
    if (!engine.scenes().loadNow("Big")) state.SkipWithError("the generated scene did not load");
  }
  // The argument does not size the scene; it is the expected count, 100 rooms plus 4,900 crates.
  // Change it together with the generateScene call.
  if (engine.order().size() != static_cast<size_t>(state.range(0))) state.SkipWithError("wrong object count");
  hd::bench::setItemsPerIteration(state, 1);
}
BENCHMARK(loadScene)
    ->Name("SceneLoad/Objects")
    ->Arg(100 * 50)
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", hd::bench::minimum);

}  // namespace
