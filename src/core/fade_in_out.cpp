/*
 * Turns each request into a colour cross-fade on graphic, starting with Fade_Out in onStart;
 * overridden Fade_ methods also take effect through DoFadeIn and DoFadeOut.
 */
#include "core/fade_in_out.h"

namespace game {

void FadeInOut::onStart() { Fade_Out(); }

void FadeInOut::Fade_In_Out(bool fade) { graphic->crossFadeColor(fade ? FadeIn : FadeOut, time); }

void FadeInOut::Fade_In() { graphic->crossFadeColor(FadeIn, time); }

void FadeInOut::Fade_Out() { graphic->crossFadeColor(FadeOut, time); }

void FadeInOut::DoFadeIn() { Fade_In(); }

void FadeInOut::DoFadeOut() { Fade_Out(); }

}  // namespace game
