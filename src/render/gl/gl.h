// OpenGL 3.3 core for the renderer. The functions come straight from the system's libGL (GLVND), which
// exports every core entry point, so no loader table is kept; only code in src/render includes this.
#pragma once

#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/gl.h>
#include <GL/glext.h>
