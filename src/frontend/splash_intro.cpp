/*
 * Drives three widgets from one elapsed time, each through its own clamped progress, so a finished
 * part simply holds its end value.
 */
#include "frontend/splash_intro.h"

#include <algorithm>

#include "platform/core/engine.h"

namespace game {
namespace {

// A duration of zero or less counts as finished, which avoids dividing by zero. Negative time
// gives 0: at 0.3 s with a delay of 0.5 s, the title stays transparent.
float progress(float t, float seconds) { return seconds <= 0.0f ? 1.0f : std::clamp(t / seconds, 0.0f, 1.0f); }

// Ease-out with a small overshoot: 0 at 0, about 1.1 at 0.7, 1 at 1.
float easeOutBack(float x) {
  constexpr float c1 = 1.70158f, c3 = c1 + 1.0f;
  const float u = x - 1.0f;
  return 1.0f + c3 * u * u * u + c1 * u * u;
}

}  // namespace

void SplashIntro::onStart() {
  // The authored size and alpha must be saved before show, which at time 0 scales both to zero.
  if (logo) logoSize_ = logo->sizeDelta;
  if (title) titleAlpha_ = title->color.a;
  show();
}

void SplashIntro::onFrame() {
  elapsed_ += engine().time().deltaTime();
  show();
}

void SplashIntro::show() {
  if (logo) logo->sizeDelta = logoSize_ * easeOutBack(progress(elapsed_, popSeconds));
  if (title) title->color.a = titleAlpha_ * progress(elapsed_ - fadeDelay, fadeSeconds);
  if (bar) bar->setValue(bar->minValue() + (bar->maxValue() - bar->minValue()) * progress(elapsed_, fillSeconds));
}

}  // namespace game
