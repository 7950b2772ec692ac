// Registers NavAgent and its scene fields with the type registry.
#pragma once

namespace hd {

void registerNavigationTypes();

}  // namespace hd
