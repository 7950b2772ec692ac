// The colour textures frames are drawn into: 8-bit channels kept in the blue-green-red-alpha order of
// a window's own framebuffer. Mesa's software renderers fill a stretched or copied image of that order
// by a path several times faster than their shaders (given red-green-blue-alpha they shade each pixel
// of it through the general one); other drivers store it as they like. Needs a current OpenGL context.
#pragma once

namespace hd {

/// A `width` × `height` colour texture, its contents undefined, filtered linearly when `filtered`
/// (else nearest), clamped at its edges. The caller deletes it.
unsigned makeColorTexture(int width, int height, bool filtered);

}  // namespace hd
