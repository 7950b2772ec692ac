// Registers the types of the characters, AI and vehicles (the watcher, traffic, getting in and out of
// the car, the simple walker) and the validator's rules that go with them.
#pragma once

namespace game {

void registerActorsTypes();

}  // namespace game
