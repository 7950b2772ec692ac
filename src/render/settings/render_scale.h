// The render scale: the share of each side of the window the 3D image is drawn at before it is
// stretched over the window (text and the rest of the UI are drawn at full resolution either way). The
// player picks it on the settings screen; "Auto" lets the window choose by the driver: a software
// renderer, which spends its frame on pixels, draws fewer of them.
#pragma once

#include <array>

namespace hd {

/// The setting that leaves the scale to the window.
inline constexpr int kRenderScaleAuto = 0;
/// The settings offered, in percent of each side; kRenderScaleAuto first.
inline constexpr std::array<int, 4> kRenderScales = {kRenderScaleAuto, 100, 75, 50};
/// What "Auto" comes to on a software renderer, in percent of each side; a graphics card draws at 100.
inline constexpr int kSoftwareRenderScale = 60;

/// The scale (0..1] the 3D image is drawn at for the setting `percent` (one of kRenderScales; any other
/// value counts as automatic) on a software renderer or not.
float renderScaleFor(int percent, bool softwareRenderer);

}  // namespace hd
