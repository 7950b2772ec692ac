/*
 * Turns a plan into live objects in two passes over the same tree, parents before children. The
 * first pass creates the objects and components of all roots and stores their addresses back in
 * the plan; the second reads the component fields through those addresses. Keeping the passes
 * apart lets a field refer to an object that comes later in the plan. The first field that can't
 * be read ends the build, leaving what was already created in the output.
 */
#include "platform/scene_builder.h"

#include <algorithm>

#include "platform/read_context.h"
#include "platform/type_registry.h"

namespace hd {

namespace {
void createObjects(PlanObject& p, SceneObject* parent, SceneBuild& out) {
  SceneObject& o = out.create(p.name, parent);
  // Resolvers read this pointer during the second pass, so it has to be set for the whole plan
  // before any field is read.
  p.built = &o;
  o.setTag(p.tag);
  o.setLayer(p.layer);
  o.setActive(p.active);
  o.transform().setLocalPosition(p.position);
  if (p.rotation) o.transform().setLocalEulerAngles(*p.rotation);
  o.transform().setLocalScale(p.scale);
  for (PlanComponent& pc : p.components) {
    Component& c = o.addComponent(pc.type->make(), pc.type->hookBits, pc.type);
    if (!pc.enabled) c.setEnabled(false);
    pc.built = &c;
  }
  for (auto& child : p.children) createObjects(*child, &o, out);
}

// Keeps only the pointer, so the scope must outlive the resolver. An id the scope doesn't hold
// gives null.
ReadContext::Resolver resolverFor(const PlanScope* scope) {
  return [scope](std::string_view id) -> SceneObject* {
    auto it = scope->ids.find(std::string(id));
    return it == scope->ids.end() ? nullptr : it->second->built;
  };
}

bool readField(PlanComponent& pc, const PlanObject& p, const std::string& name, const nlohmann::json& value,
               const std::string& file, const PlanScope* scope, ReadContext& ctx) {
  // Set again for each field, because an override can come from another file, with other ids, than
  // the component's own entry.
  ctx.setFile(file);
  ctx.setObject(p.path);
  ctx.setField(pc.type->name + "." + name);
  ctx.setResolver(resolverFor(scope));
  const FieldInfo* f = pc.type->findField(name);
  return f->read(static_cast<void*>(pc.built), value, ctx);
}

bool readFields(PlanObject& p, ReadContext& ctx) {
  for (PlanComponent& pc : p.components) {
    for (auto& [key, value] : pc.entry->items()) {
      if (key == "type" || key == "enabled") continue;
      // With "speed": 3 in the entry and an override of 5, the 3 is never read, so even a bad
      // value there raises no error.
      bool overridden = std::any_of(pc.overrides.begin(), pc.overrides.end(),
                                    [&key](const PlanOverride& o) { return o.field == key; });
      if (!overridden && !readField(pc, p, key, value, pc.file, pc.scope, ctx)) return false;
    }
    for (const PlanOverride& o : pc.overrides)
      if (!readField(pc, p, o.field, *o.value, o.file, o.scope, ctx)) return false;
  }
  for (auto& child : p.children)
    if (!readFields(*child, ctx)) return false;
  return true;
}
}  // namespace

bool buildFromPlan(ScenePlan& plan, SceneBuild& out, std::string& error) {
  out.sceneName = plan.sceneName;
  for (auto& root : plan.roots) createObjects(*root, nullptr, out);
  ReadContext ctx;
  ctx.setLinks(&out.links);
  for (auto& root : plan.roots)
    if (!readFields(*root, ctx)) {
      error = ctx.error();
      return false;
    }
  return true;
}

}  // namespace hd
