// Registers the front end's behaviours (splash, menu, audio, rating prompt) with the type registry.
#pragma once

namespace game {

/// Called once by registerGameTypes(), before any scene loads.
void registerFrontendTypes();

}  // namespace game
