// A scene object's state as JSON, for the `state PATH` script command and for tests: its own values and
// every component's registered fields, written by the same codecs that read scene files.
#pragma once

#include <nlohmann/json.hpp>

namespace hd {

class SceneObject;

/// {"name", "path", "tag", "layer", "active" (its own flag), "activeInHierarchy", "position" (world),
///  "components": [{"type", "enabled", "fields": {name: value}, "live": {...}}]}. References print as
/// "#path/of/object" (components "#path/of/object.Type"), or null when absent. "live" is there for
/// types that register one (TypeBuilder::live): what the component is doing now, such as an audio
/// source's playing clip and position or an animator's parameters and this frame's triggers.
nlohmann::json dumpObject(const SceneObject& object);

}  // namespace hd
