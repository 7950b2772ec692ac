// Registers the services' behaviours (ads, native banner, analytics, push, the test panel) with the
// type registry, and the validator's rules that go with them.
#pragma once

namespace game {

/// Called once by registerGameTypes(), before any scene loads.
void registerServicesTypes();

}  // namespace game
