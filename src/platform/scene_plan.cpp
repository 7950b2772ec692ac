#include "platform/scene_plan.h"

#include <algorithm>
#include <fmt/format.h>
#include <string_view>

#include "platform/field_codec.h"
#include "platform/type_registry.h"

namespace hd {

namespace {
using nlohmann::json;

constexpr std::string_view kFileKeys[] = {"scene", "objects", "include"};
constexpr std::string_view kObjectKeys[] = {"id", "name", "tag", "layer", "active", "transform", "components", "children"};
constexpr std::string_view kInstanceKeys[] = {"prefab", "id", "name", "tag", "layer", "active", "transform", "override"};
constexpr std::string_view kTransformKeys[] = {"position", "rotation", "scale"};

template <size_t N>
bool known(const std::string_view (&keys)[N], std::string_view key) {
  return std::find(std::begin(keys), std::end(keys), key) != std::end(keys);
}

template <size_t N>
std::string keyList(const std::string_view (&keys)[N]) {
  std::string out;
  for (std::string_view k : keys) out += (out.empty() ? "" : ", ") + std::string(k);
  return out;
}

bool validId(const std::string& id) {
  return !id.empty() && std::all_of(id.begin(), id.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
  });
}

// A prefab instance's declaration, whose values replace those of the prefab's root.
struct InstanceDecl {
  const json* decl;
  const std::string* file;
  PlanScope* scope;  // the scope the instance is declared in
};

class Planner {
 public:
  Planner(SceneFiles& files, ScenePlan& plan) : files_(files), plan_(plan), limits_(files.limits()) {}

  ReadContext ctx;

  PlanScope& newScope() {
    plan_.scopes.push_back(std::make_unique<PlanScope>());
    return *plan_.scopes.back();
  }
  void enter(const SceneFile& f) { stack_.push_back(&f); }
  void leave() { stack_.pop_back(); }

  // A scene or included level file: its own roots, then its includes' roots, in include order.
  bool expandFile(const SceneFile& f, PlanScope& scope) {
    const json& j = f.json;
    if (!j.is_object()) {
      at(f.name, "", "");
      return wrongKind(ctx, "a scene file ({\"scene\": ..., \"objects\": [...]})", j);
    }
    for (auto& [key, value] : j.items())
      if (!known(kFileKeys, key)) return failAt(f.name, "", key, "unknown key (a scene file has " + keyList(kFileKeys) + ")");
    if (auto s = j.find("scene"); s != j.end() && !s->is_string()) {
      at(f.name, "", "scene");
      return wrongKind(ctx, "a string", *s);
    }
    if (auto objects = j.find("objects"); objects != j.end()) {
      if (!objects->is_array()) {
        at(f.name, "", "objects");
        return wrongKind(ctx, "a list of objects", *objects);
      }
      for (size_t i = 0; i < objects->size(); ++i) {
        auto root = object((*objects)[i], f.name, scope, nullptr, 1, nullptr, fmt::format("objects[{}]", i));
        if (!root) return false;
        plan_.roots.push_back(std::move(root));
      }
    }
    if (auto inc = j.find("include"); inc != j.end()) {
      if (!inc->is_array()) {
        at(f.name, "", "include");
        return wrongKind(ctx, "a list of file paths", *inc);
      }
      for (size_t i = 0; i < inc->size(); ++i) {
        std::string field = fmt::format("include[{}]", i);
        at(f.name, "", field);
        if (!(*inc)[i].is_string()) return wrongKind(ctx, "a file path", (*inc)[i]);
        const SceneFile* sub = use((*inc)[i].get<std::string>(), "include");
        if (!sub) return false;
        enter(*sub);
        bool ok = expandFile(*sub, scope);
        leave();
        if (!ok) return false;
      }
    }
    return true;
  }

  // One object description (or prefab instance) and its subtree.
  std::unique_ptr<PlanObject> object(const json& j, const std::string& file, PlanScope& scope, const PlanObject* parent,
                                     int depth, const InstanceDecl* instance, const std::string& slot) {
    std::string parentPath = parent ? parent->path : std::string();
    at(file, parentPath, slot);
    if (!j.is_object()) {
      wrongKind(ctx, "an object description", j);
      return nullptr;
    }
    if (j.contains("prefab")) {
      if (instance) {
        std::string label = "(root)";
        if (auto n = instance->decl->find("name"); n != instance->decl->end() && n->is_string()) label = n->get<std::string>();
        failAt(file, parent ? parentPath + "/" + label : label, "prefab", "a prefab's root can't itself be a prefab instance");
        return nullptr;
      }
      return prefabInstance(j, file, scope, parent, depth, slot);
    }
    if (++objectCount_ > limits_.maxObjects) {
      ctx.fail(fmt::format("more than {} objects in one load", limits_.maxObjects));
      return nullptr;
    }
    if (depth > limits_.maxObjectDepth) {
      ctx.fail(fmt::format("objects nest deeper than {} levels", limits_.maxObjectDepth));
      return nullptr;
    }
    auto o = std::make_unique<PlanObject>();
    const json* decl = instance ? instance->decl : nullptr;
    std::string name;
    if (decl && decl->contains("name")) {
      if (!readString(*decl, "name", *instance->file, parentPath, name)) return nullptr;
    } else if (j.contains("name")) {
      if (!readString(j, "name", file, parentPath, name)) return nullptr;
    } else if (decl && decl->contains("id") && (*decl)["id"].is_string()) {
      name = (*decl)["id"].get<std::string>();
    } else if (j.contains("id") && j["id"].is_string()) {
      name = j["id"].get<std::string>();
    } else {
      name = "Object";
    }
    o->name = name;
    o->path = parent ? parent->path + "/" + name : name;
    for (auto& [key, value] : j.items())
      if (!known(kObjectKeys, key)) {
        failAt(file, o->path, key, "unknown key (an object has " + keyList(kObjectKeys) + ")");
        return nullptr;
      }

    if (j.contains("id") && !registerId(j["id"], file, scope, *o)) return nullptr;
    if (decl && decl->contains("id") && !registerId((*decl)["id"], *instance->file, *instance->scope, *o)) return nullptr;
    if (!readObjectValues(j, file, *o)) return nullptr;
    if (decl && !readObjectValues(*decl, *instance->file, *o)) return nullptr;

    if (auto comps = j.find("components"); comps != j.end()) {
      if (!comps->is_array()) {
        at(file, o->path, "components");
        wrongKind(ctx, "a list of components", *comps);
        return nullptr;
      }
      for (size_t i = 0; i < comps->size(); ++i)
        if (!component((*comps)[i], file, scope, *o, i)) return nullptr;
    }
    if (auto children = j.find("children"); children != j.end()) {
      if (!children->is_array()) {
        at(file, o->path, "children");
        wrongKind(ctx, "a list of objects", *children);
        return nullptr;
      }
      for (size_t i = 0; i < children->size(); ++i) {
        auto child = object((*children)[i], file, scope, o.get(), depth + 1, nullptr, fmt::format("children[{}]", i));
        if (!child) return nullptr;
        o->children.push_back(std::move(child));
      }
    }
    return o;
  }

 private:
  void at(const std::string& file, const std::string& object, std::string field) {
    ctx.setFile(file);
    ctx.setObject(object);
    ctx.setField(std::move(field));
  }
  bool failAt(const std::string& file, const std::string& object, std::string field, std::string_view problem) {
    at(file, object, std::move(field));
    return ctx.fail(problem);
  }

  // The file a path written in the current file names, checked against the files being expanded.
  // The context must already point at the field that holds the path.
  const SceneFile* use(const std::string& path, const char* kind) {
    std::string error;
    const SceneFile* f = files_.get(path, error);
    if (!f) {
      ctx.fail(error);
      return nullptr;
    }
    for (size_t i = 0; i < stack_.size(); ++i)
      if (stack_[i]->key == f->key) {
        std::string cycle;
        for (size_t k = i; k < stack_.size(); ++k) cycle += stack_[k]->name + " -> ";
        ctx.fail(fmt::format("{} cycle: {}{}", kind, cycle, f->name));
        return nullptr;
      }
    return f;
  }

  bool readString(const json& j, const char* key, const std::string& file, const std::string& object, std::string& out) {
    at(file, object, key);
    return FieldCodec<std::string>::read(j[key], out, ctx);
  }

  bool registerId(const json& idJson, const std::string& file, PlanScope& scope, PlanObject& o) {
    at(file, o.path, "id");
    std::string id;
    if (!FieldCodec<std::string>::read(idJson, id, ctx)) return false;
    if (!validId(id)) return ctx.fail(fmt::format("'{}' is not a valid id (ids use letters, digits, '_' and '-')", id));
    auto [it, added] = scope.ids.emplace(id, &o);
    if (!added) return ctx.fail(fmt::format("duplicate id '{}': '{}' has it already", id, it->second->path));
    return true;
  }

  // tag, layer, active and the transform keys present in `j`; values already set stay otherwise.
  bool readObjectValues(const json& j, const std::string& file, PlanObject& o) {
    if (j.contains("tag") && !readString(j, "tag", file, o.path, o.tag)) return false;
    if (j.contains("layer")) {
      at(file, o.path, "layer");
      if (!FieldCodec<int>::read(j["layer"], o.layer, ctx)) return false;
      if (o.layer < 0 || o.layer > 31) return ctx.fail(fmt::format("layers are 0-31, got {}", o.layer));
    }
    if (j.contains("active")) {
      at(file, o.path, "active");
      if (!FieldCodec<bool>::read(j["active"], o.active, ctx)) return false;
    }
    auto t = j.find("transform");
    if (t == j.end()) return true;
    at(file, o.path, "transform");
    if (!t->is_object()) return wrongKind(ctx, "a transform ({\"position\": [x, y, z], ...})", *t);
    for (auto& [key, value] : t->items()) {
      at(file, o.path, "transform." + key);
      if (!known(kTransformKeys, key)) return ctx.fail("unknown key (a transform has " + keyList(kTransformKeys) + ")");
      glm::vec3 v{0.0f};
      if (!FieldCodec<glm::vec3>::read(value, v, ctx)) return false;
      if (key == "position")
        o.position = v;
      else if (key == "rotation")
        o.rotation = v;
      else
        o.scale = v;
    }
    return true;
  }

  bool component(const json& entry, const std::string& file, PlanScope& scope, PlanObject& o, size_t index) {
    std::string slot = fmt::format("components[{}]", index);
    at(file, o.path, slot);
    if (!entry.is_object()) return wrongKind(ctx, "a component ({\"type\": \"Name\", fields...})", entry);
    auto typeJson = entry.find("type");
    if (typeJson == entry.end()) return ctx.fail("a component needs a \"type\"");
    if (!typeJson->is_string()) return wrongKind(ctx, "a type name", *typeJson);
    const std::string& typeName = typeJson->get_ref<const std::string&>();
    const TypeInfo* type = TypeRegistry::instance().find(typeName);
    if (!type) return ctx.fail(fmt::format("unknown type '{}'", typeName));
    if (!type->isComponent) return ctx.fail(fmt::format("'{}' is a record type, not a component", typeName));
    if (!type->make) return ctx.fail(fmt::format("'{}' can't be created: it is abstract", typeName));
    PlanComponent pc;
    pc.type = type;
    pc.entry = &entry;
    pc.file = file;
    pc.scope = &scope;
    for (auto& [key, value] : entry.items()) {
      if (key == "type") continue;
      at(file, o.path, typeName + "." + key);
      if (key == "enabled") {
        if (!FieldCodec<bool>::read(value, pc.enabled, ctx)) return false;
      } else if (!type->findField(key)) {
        return ctx.fail(fmt::format("unknown field ({} has: {})", typeName, type->fieldNames()));
      }
    }
    o.components.push_back(std::move(pc));
    return true;
  }

  std::unique_ptr<PlanObject> prefabInstance(const json& j, const std::string& file, PlanScope& scope,
                                             const PlanObject* parent, int depth, const std::string& slot) {
    // Until the prefab's root is read, messages name the instance by its own name or id.
    std::string label = slot;
    for (const char* key : {"id", "name"})
      if (auto v = j.find(key); v != j.end() && v->is_string()) label = v->get<std::string>();
    std::string path = parent ? parent->path + "/" + label : label;
    for (auto& [key, value] : j.items())
      if (!known(kInstanceKeys, key)) {
        failAt(file, path, key, "unknown key (a prefab instance has " + keyList(kInstanceKeys) + ")");
        return nullptr;
      }
    at(file, path, "prefab");
    if (!j["prefab"].is_string()) {
      wrongKind(ctx, "a prefab file path", j["prefab"]);
      return nullptr;
    }
    const SceneFile* prefab = use(j["prefab"].get<std::string>(), "prefab");
    if (!prefab) return nullptr;
    PlanScope& local = newScope();
    InstanceDecl decl{&j, &file, &scope};
    enter(*prefab);
    auto root = object(prefab->json, prefab->name, local, parent, depth, &decl, "");
    leave();
    if (!root) return nullptr;
    if (auto ov = j.find("override"); ov != j.end()) {
      at(file, root->path, "override");
      if (!ov->is_object()) {
        wrongKind(ctx, "an object of \"childId.Type\": {fields}", *ov);
        return nullptr;
      }
      for (auto& [key, fields] : ov->items())
        if (!applyOverride(key, fields, *prefab, local, file, scope, *root)) return nullptr;
    }
    return root;
  }

  bool applyOverride(const std::string& key, const json& fields, const SceneFile& prefab, PlanScope& local,
                     const std::string& file, PlanScope& outer, const PlanObject& root) {
    at(file, root.path, "override." + key);
    size_t dot = key.find('.');
    if (dot == std::string::npos) return ctx.fail("override keys are \"childId.Type\"");
    std::string id = key.substr(0, dot), typeName = key.substr(dot + 1);
    auto target = local.ids.find(id);
    if (target == local.ids.end()) return ctx.fail(fmt::format("the prefab {} has no object with id '{}'", prefab.name, id));
    const TypeInfo* type = TypeRegistry::instance().find(typeName);
    if (!type) return ctx.fail(fmt::format("unknown type '{}'", typeName));
    PlanObject& o = *target->second;
    auto pc = std::find_if(o.components.begin(), o.components.end(),
                           [type](const PlanComponent& c) { return inheritsFrom(*c.type, *type); });
    if (pc == o.components.end()) return ctx.fail(fmt::format("'{}' ({}) has no {} component", id, o.path, typeName));
    if (!fields.is_object()) return wrongKind(ctx, "an object of field values", fields);
    for (auto& [name, value] : fields.items()) {
      if (!pc->type->findField(name)) {
        at(file, root.path, "override." + key + "." + name);
        return ctx.fail(fmt::format("unknown field ({} has: {})", pc->type->name, pc->type->fieldNames()));
      }
      pc->overrides.push_back({name, &value, file, &outer});
    }
    return true;
  }

  SceneFiles& files_;
  ScenePlan& plan_;
  SceneLoadLimits limits_;
  std::vector<const SceneFile*> stack_;  // files being expanded, outermost first
  size_t objectCount_ = 0;
};
}  // namespace

bool planScene(SceneFiles& files, const std::string& sceneFile, ScenePlan& out, std::string& error) {
  const SceneFile* f = files.get(sceneFile, error);
  if (!f) return false;
  Planner p(files, out);
  if (f->json.is_object())
    if (auto s = f->json.find("scene"); s != f->json.end() && s->is_string()) out.sceneName = s->get<std::string>();
  p.enter(*f);
  if (p.expandFile(*f, p.newScope())) return true;
  error = p.ctx.error();
  return false;
}

bool planPrefab(SceneFiles& files, const std::string& prefabFile, ScenePlan& out, std::string& error) {
  const SceneFile* f = files.get(prefabFile, error);
  if (!f) return false;
  Planner p(files, out);
  p.enter(*f);
  auto root = p.object(f->json, f->name, p.newScope(), nullptr, 1, nullptr, "");
  if (!root) {
    error = p.ctx.error();
    return false;
  }
  out.roots.push_back(std::move(root));
  return true;
}

}  // namespace hd
