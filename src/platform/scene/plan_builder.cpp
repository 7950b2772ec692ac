#include "platform/scene/plan_builder.h"

#include <algorithm>

#include "platform/scene/read_context.h"
#include "platform/core/type_registry.h"

namespace hd {

namespace {
void createObjects(PlanObject& p, SceneObject* parent, SceneBuild& out) {
  SceneObject& o = out.create(p.name, parent);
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

// Reads the fields of every component, the context pointed at each in turn. When the context collects
// problems, a field that fails is recorded and the others are still read.
class FieldReader {
 public:
  explicit FieldReader(ReadContext& ctx) : ctx_(ctx) {}

  bool readFields(PlanObject& p) {
    for (PlanComponent& pc : p.components) {
      for (auto [key, value] : pc.entry.members()) {
        if (key == "type" || key == "enabled") continue;
        bool overridden = std::any_of(pc.overrides.begin(), pc.overrides.end(),
                                      [name = key](const PlanOverride& o) { return o.field == name; });
        if (!overridden && !readField(pc, p, key, value, *pc.file, pc.scope) && !ctx_.recover()) return false;
      }
      for (const PlanOverride& o : pc.overrides)
        if (!readField(pc, p, o.field, o.value, *o.file, o.scope) && !ctx_.recover()) return false;
    }
    for (auto& child : p.children)
      if (!readFields(*child)) return false;
    return true;
  }

 private:
  bool readField(PlanComponent& pc, const PlanObject& p, std::string_view name, JsonValue value, const std::string& file,
                 const PlanScope* scope) {
    ctx_.setFile(file);
    ctx_.setObject(p.path);
    ctx_.setField(pc.type->name, name);
    ctx_.setOrder(p.order);
    // Most fields share their component's scope: a new resolver only when it changes.
    if (scope != scope_) {
      scope_ = scope;
      ctx_.setResolver([scope](std::string_view id) -> SceneObject* {
        auto it = scope->ids.find(id);
        return it == scope->ids.end() ? nullptr : it->second->built;
      });
    }
    const FieldInfo* f = pc.type->findField(name);
    if (!f) return true;  // an unknown field, already reported by a plan that collects problems
    // The codecs read nlohmann::json: each value is made as one, read and dropped at once.
    return f->read(static_cast<void*>(pc.built), value.toJson(), ctx_);
  }

  ReadContext& ctx_;
  const PlanScope* scope_ = nullptr;
};
}  // namespace

bool buildFromPlan(ScenePlan& plan, SceneBuild& out, std::string& error, std::vector<ReadProblem>* problems) {
  out.sceneName = plan.sceneName;
  for (auto& root : plan.roots) createObjects(*root, nullptr, out);
  ReadContext ctx;
  ctx.setLinks(&out.links);
  ctx.collectProblems(problems);
  size_t before = problems ? problems->size() : 0;
  FieldReader reader(ctx);
  for (auto& root : plan.roots)
    if (!reader.readFields(*root)) {
      error = ctx.error();
      return false;
    }
  if (!problems || problems->size() == before) return true;
  const ReadProblem& first = (*problems)[before];
  error = locate(first.file, first.object, first.field, first.message);
  return false;
}

}  // namespace hd
