// Registers the virtual input package's scene types (VirtualButton) with the type registry.
#pragma once

namespace hd {

/// Call once at start-up, before any scene loads.
void registerVirtualInputTypes();

}  // namespace hd
