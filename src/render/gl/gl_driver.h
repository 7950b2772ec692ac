// What the renderer asks of the OpenGL driver of the current context: whether it draws on the CPU
// (Mesa's llvmpipe and softpipe), where multisampling and filtered shadow lookups cost more than they
// give, so the renderer leaves them out there.
#pragma once

namespace hd {

/// True when the current context's renderer is one of Mesa's software renderers.
bool softwareRenderer();

}  // namespace hd
