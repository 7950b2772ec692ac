/*
 * Writes an object's own values, then walks its components and lets the type registry supply the
 * writer of each field. A component without type information still gets an entry, with empty
 * "fields".
 */
#include "platform/core/state_dump.h"

#include "platform/scene/field_codec.h"
#include "platform/core/scene_object.h"
#include "platform/core/type_registry.h"

namespace hd {

nlohmann::json dumpObject(const SceneObject& object) {
  nlohmann::json out;
  out["name"] = object.name();
  out["path"] = object.path();
  out["tag"] = object.tag();
  out["layer"] = object.layer();
  out["active"] = object.activeSelf();
  out["activeInHierarchy"] = object.activeInHierarchy();
  out["position"] = FieldCodec<glm::vec3>::write(object.transform().position());
  out["rotation"] = FieldCodec<glm::quat>::write(object.transform().rotation());
  nlohmann::json components = nlohmann::json::array();
  for (const auto& c : object.components()) {
    nlohmann::json entry;
    entry["type"] = c->typeName();
    entry["enabled"] = c->enabled();
    nlohmann::json fields = nlohmann::json::object();
    if (const TypeInfo* type = c->typeInfo()) {
      // The writers expect the Component address and cast down from it themselves.
      for (const FieldInfo* f : type->allFields()) fields[f->name] = f->write(static_cast<const void*>(c.get()));
      // The nearest type up the base chain with a `live` function wins; its base's is not merged
      // in.
      for (const TypeInfo* t = type; t; t = t->base)
        if (t->live) {
          entry["live"] = t->live(*c);
          break;
        }
    }
    entry["fields"] = std::move(fields);
    components.push_back(std::move(entry));
  }
  out["components"] = std::move(components);
  return out;
}

}  // namespace hd
