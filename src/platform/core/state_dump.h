// A scene object's state as JSON, for the `state PATH` script command and for tests: its own values and
// every component's registered fields, written by the same codecs that read scene files.
#pragma once

#include <nlohmann/json.hpp>

namespace hd {

class SceneObject;

/// {"name", "path", "tag", "layer", "active" (its own flag), "activeInHierarchy", "position" (world),
///  "components": [{"type", "enabled", "fields": {name: value}}]}. References print as
/// "#path/of/object" (components "#path/of/object.Type"), or null when absent.
nlohmann::json dumpObject(const SceneObject& object);

}  // namespace hd
