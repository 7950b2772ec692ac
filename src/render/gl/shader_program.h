// Builds an OpenGL shader program from a vertex and a fragment source, each put after a shared header
// (the version line and any defines). Needs a current OpenGL context.
#pragma once

#include <string>

namespace hd {

/// The linked program, or 0 with `error` set to the compiler's or linker's log (naming the stage).
unsigned linkShaderProgram(const std::string& header, const char* vertex, const char* fragment, std::string& error);

}  // namespace hd
