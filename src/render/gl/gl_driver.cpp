/*
 * Matches the renderer string against two software driver names; a null string matches neither, so
 * the answer is then false.
 */
#include "render/gl/gl_driver.h"

#include <string>

#include "render/gl/gl.h"

namespace hd {

bool softwareRenderer() {
  const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  const std::string renderer = name ? name : "";
  return renderer.find("llvmpipe") != std::string::npos || renderer.find("softpipe") != std::string::npos;
}

}  // namespace hd
