// Registers AudioSource and its scene fields and bindable operations with the type registry.
#pragma once

namespace hd {

/// Call once at start-up, before any scene loads.
void registerAudioTypes();

}  // namespace hd
