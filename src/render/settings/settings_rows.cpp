/*
 * Translates between row names and the fields of the DesktopSettings it was given, editing them in
 * place. Volume rows all go through volume(), key rows through keyRow(), and the remaining names
 * are compared one by one in text and step, so a new row needs a branch in both. A remap takes two
 * calls: step on a key row sets waiting_, then offerKey hands the pressed key to the bindings.
 * notice_ carries the line that goes with that exchange.
 */
#include "render/settings/settings_rows.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace hd {
namespace {

// "key.moveUp" is looked up as "moveUp"; a row without the prefix gives nothing, which callers
// take as not being a key row.
std::optional<KeyAction> keyRow(std::string_view row) {
  constexpr std::string_view kPrefix = "key.";
  if (!row.starts_with(kPrefix)) return std::nullopt;
  return keyActionFromId(row.substr(kPrefix.size()));
}

const char* onOff(bool on) { return on ? "On" : "Off"; }

// The index of the nearest offered size at or above (the remembered size may be any).
size_t windowSizeIndex(int width, int height) {
  // The sizes grow in both sides, so the first that fits is the smallest: 1300 × 700 gives index 2
  // (1600 × 900), as 1280 is too narrow.
  for (size_t i = 0; i < kWindowSizes.size(); ++i)
    if (kWindowSizes[i][0] >= width && kWindowSizes[i][1] >= height) return i;
  return kWindowSizes.size() - 1;
}

// The option `dir` (+1 or -1) from `current` among `options`, round the ends; from a value that is not
// one of them, as from the first.
template <size_t N>
int stepThrough(const std::array<int, N>& options, int current, int dir) {
  const auto* at = std::find(options.begin(), options.end(), current);
  const int i = at == options.end() ? 0 : static_cast<int>(at - options.begin());
  const int n = static_cast<int>(N);
  // C++ keeps the sign in %, hence the added n: one step down from index 0 of 4 is -1, then 3.
  return options[static_cast<size_t>(((i + dir) % n + n) % n)];
}

}  // namespace

// Can hand out a writable pointer from a const method because settings_ is a reference to settings
// held elsewhere. Null tells the callers that the row is no volume.
int* SettingsRows::volume(std::string_view row) const {
  if (row == "masterVolume") return &settings_.masterVolume;
  if (row == "musicVolume") return &settings_.musicVolume;
  if (row == "effectsVolume") return &settings_.effectsVolume;
  return nullptr;
}

std::string SettingsRows::text(std::string_view row) const {
  if (const int* v = volume(row)) return std::to_string(*v);
  if (row == "fullscreen") return onOff(settings_.fullscreen);
  if (row == "vsync") return onOff(settings_.vsync);
  if (row == "pauseOnFocusLoss") return onOff(settings_.pauseOnFocusLoss);
  if (row == "windowSize") return fmt::format("{} × {}", settings_.windowWidth, settings_.windowHeight);
  if (row == "frameCap") return settings_.frameCap > 0 ? fmt::format("{} fps", settings_.frameCap) : "None";
  if (row == "renderScale")
    return settings_.renderScale == kRenderScaleAuto ? "Auto" : fmt::format("{} %", settings_.renderScale);
  if (const std::optional<KeyAction> action = keyRow(row))
    return waiting_ == action ? "Press a key" : keyName(settings_.keys.key(*action));
  return {};
}

float SettingsRows::slider(std::string_view row) const {
  const int* v = volume(row);
  return v ? static_cast<float>(*v) / 100.0f : 0.0f;
}

void SettingsRows::setSlider(std::string_view row, float value) {
  if (int* v = volume(row)) *v = static_cast<int>(std::lround(std::clamp(value, 0.0f, 1.0f) * 100.0f));
}

void SettingsRows::step(std::string_view row, int direction) {
  // A direction of 0 counts as up.
  const int dir = direction < 0 ? -1 : 1;
  const std::optional<KeyAction> action = keyRow(row);
  // A key row keeps the wait until its own branch below, which has to tell a second press on the
  // same row from a press on another.
  if (!action) {
    waiting_.reset();
    notice_.clear();
  }
  if (int* v = volume(row)) {
    *v = std::clamp(*v + 10 * dir, 0, 100);
  } else if (row == "fullscreen") {
    settings_.fullscreen = !settings_.fullscreen;
  } else if (row == "vsync") {
    settings_.vsync = !settings_.vsync;
  } else if (row == "pauseOnFocusLoss") {
    settings_.pauseOnFocusLoss = !settings_.pauseOnFocusLoss;
  } else if (row == "frameCap") {
    settings_.frameCap = stepThrough(kFrameCaps, settings_.frameCap, dir);
  } else if (row == "renderScale") {
    settings_.renderScale = stepThrough(kRenderScales, settings_.renderScale, dir);
  } else if (row == "windowSize") {
    // From 1300 × 700 the index is 2 and not exact, so up picks 1600 × 900 and down 1280 × 720.
    // From exactly 960 × 540, down goes round to 2560 × 1440.
    const int n = static_cast<int>(kWindowSizes.size());
    const int i = static_cast<int>(windowSizeIndex(settings_.windowWidth, settings_.windowHeight));
    const bool exact = kWindowSizes[static_cast<size_t>(i)] == std::array<int, 2>{settings_.windowWidth, settings_.windowHeight};
    // From a size between two offered ones, up goes to the one above it, down to the one below.
    const int next = exact || dir < 0 ? ((i + dir) % n + n) % n : i;
    settings_.windowWidth = kWindowSizes[static_cast<size_t>(next)][0];
    settings_.windowHeight = kWindowSizes[static_cast<size_t>(next)][1];
  } else if (action) {
    if (waiting_ == action) {
      waiting_.reset();
      notice_.clear();
    } else {
      waiting_ = action;
      notice_ = fmt::format("Press the new key for {}", keyActionLabel(*action));
    }
  }
}

void SettingsRows::offerKey(SDL_Scancode key) {
  if (!waiting_) return;
  const KeyAction action = *waiting_;
  // Cleared before the outcome is known, so a refused key ends the wait too and the row must be
  // pressed again. The action was copied out first, as reset destroys it.
  waiting_.reset();
  const std::string why = settings_.keys.rebind(action, key);
  notice_ = why.empty() ? fmt::format("{} is now {}", keyActionLabel(action), keyName(key))
                        : fmt::format("Not changed: {}", why);
}

}  // namespace hd
