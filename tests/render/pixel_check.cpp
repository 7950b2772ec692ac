// Checks a PNG file: its size, and pixels, each check "X,Y=R,G,B" (X, Y as fractions of the width and
// height from the top left, 0 to 1; R, G, B bytes) matching within the tolerance on every channel.
// Usage: render_pixel_check IMAGE WIDTHxHEIGHT TOLERANCE CHECK...
// Exit status 0 when everything matches; 1 with one line per mismatch; 2 for bad arguments.
#include <stb_image.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

int main(int argc, char** argv) {
  int wantWidth = 0, wantHeight = 0;
  if (argc < 5 || std::sscanf(argv[2], "%dx%d", &wantWidth, &wantHeight) != 2) {
    std::fprintf(stderr, "usage: %s IMAGE WIDTHxHEIGHT TOLERANCE X,Y=R,G,B...\n", argv[0]);
    return 2;
  }
  int width = 0, height = 0, channels = 0;
  std::unique_ptr<unsigned char, void (*)(void*)> pixels(stbi_load(argv[1], &width, &height, &channels, 3),
                                                         stbi_image_free);
  if (!pixels) {
    std::fprintf(stderr, "%s: cannot be read as an image: %s\n", argv[1], stbi_failure_reason());
    return 1;
  }
  if (width != wantWidth || height != wantHeight) {
    std::printf("%s: the image is %dx%d, expected %dx%d\n", argv[1], width, height, wantWidth, wantHeight);
    return 1;
  }
  const int tolerance = std::atoi(argv[3]);
  int failures = 0;
  for (int i = 4; i < argc; ++i) {
    float fx = 0, fy = 0;
    int want[3] = {};
    if (std::sscanf(argv[i], "%f,%f=%d,%d,%d", &fx, &fy, &want[0], &want[1], &want[2]) != 5) {
      std::fprintf(stderr, "%s: expected X,Y=R,G,B\n", argv[i]);
      return 2;
    }
    const int x = std::min(width - 1, static_cast<int>(fx * static_cast<float>(width)));
    const int y = std::min(height - 1, static_cast<int>(fy * static_cast<float>(height)));
    const unsigned char* p = pixels.get() + (static_cast<size_t>(y) * width + x) * 3;
    bool match = true;
    for (int c = 0; c < 3; ++c) match = match && std::abs(p[c] - want[c]) <= tolerance;
    if (!match) {
      std::printf("%s: pixel (%d, %d) is %d,%d,%d, expected %d,%d,%d within %d\n", argv[1], x, y, p[0], p[1], p[2],
                  want[0], want[1], want[2], tolerance);
      ++failures;
    }
  }
  return failures == 0 ? 0 : 1;
}
