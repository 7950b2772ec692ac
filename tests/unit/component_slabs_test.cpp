#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <set>
#include <thread>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"

namespace {

// Components of several sizes, each filling its storage with a pattern its destructor checks: a
// block handed to two live components, or one too small for its type, spoils a pattern.
template <std::size_t Bytes, std::size_t Align = alignof(std::max_align_t)>
class Filler : public hd::Component {
 public:
  explicit Filler(uint8_t seed = 1) : seed_(seed) { std::fill(bytes_.begin(), bytes_.end(), seed); }
  ~Filler() override { intact = std::all_of(bytes_.begin(), bytes_.end(), [this](uint8_t b) { return b == seed_; }); }
  bool sound() const {
    return std::all_of(bytes_.begin(), bytes_.end(), [this](uint8_t b) { return b == seed_; }) &&
           reinterpret_cast<uintptr_t>(this) % Align == 0;
  }
  static inline bool intact = true;

 private:
  uint8_t seed_;
  alignas(Align) std::array<uint8_t, Bytes> bytes_{};
};

TEST(ComponentSlabs, ComponentsOfEverySizeGetStorageOfTheirOwnAlignedForThem) {
  hd::Engine engine;
  std::vector<hd::Component*> made;
  std::vector<bool (*)(const hd::Component*)> checks;
  // Sizes in the slabs (several per slab size, and across a slab's end), above the largest slab
  // size, and over-aligned.
  for (int i = 0; i < 3000; ++i) {
    hd::SceneObject& o = *engine.createObject("filler");
    const auto seed = static_cast<uint8_t>(i);
    switch (i % 5) {
      case 0: made.push_back(o.addComponent<Filler<1>>(seed).get()); checks.push_back([](const hd::Component* c) { return static_cast<const Filler<1>*>(c)->sound(); }); break;
      case 1: made.push_back(o.addComponent<Filler<100>>(seed).get()); checks.push_back([](const hd::Component* c) { return static_cast<const Filler<100>*>(c)->sound(); }); break;
      case 2: made.push_back(o.addComponent<Filler<1000>>(seed).get()); checks.push_back([](const hd::Component* c) { return static_cast<const Filler<1000>*>(c)->sound(); }); break;
      case 3: made.push_back(o.addComponent<Filler<5000>>(seed).get()); checks.push_back([](const hd::Component* c) { return static_cast<const Filler<5000>*>(c)->sound(); }); break;
      default: made.push_back(o.addComponent<Filler<40, 64>>(seed).get()); checks.push_back([](const hd::Component* c) { return static_cast<const Filler<40, 64>*>(c)->sound(); }); break;
    }
  }
  for (size_t i = 0; i < made.size(); ++i) EXPECT_TRUE(checks[i](made[i])) << "component " << i;
  EXPECT_EQ(std::set<hd::Component*>(made.begin(), made.end()).size(), made.size());
}

TEST(ComponentSlabs, StorageFreedByOneEngineIsReusedSoundlyByComponentsMadeOnOtherThreads) {
  // Scene builds make components on the loading worker while the main thread frees others.
  auto churn = [](uint8_t seed) {
    for (int round = 0; round < 20; ++round) {
      hd::Engine engine;
      std::vector<hd::Ref<Filler<48>>> made;
      for (int i = 0; i < 200; ++i) made.push_back(engine.createObject("f")->addComponent<Filler<48>>(seed));
      for (const auto& f : made)
        if (!f->sound()) return false;
    }
    return true;
  };
  std::array<bool, 4> results{};
  {
    std::vector<std::jthread> threads;
    for (size_t t = 0; t < results.size(); ++t) threads.emplace_back([&, t] { results[t] = churn(static_cast<uint8_t>(t + 1)); });
  }
  for (bool r : results) EXPECT_TRUE(r);
  EXPECT_TRUE(Filler<48>::intact);
}

}  // namespace
