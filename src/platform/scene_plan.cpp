/*
 * Expands a scene or prefab file, with the levels it includes and the prefabs it places, into a
 * ScenePlan: a tree of objects whose names, ids, layers and transforms are read, and components
 * whose field names are checked but whose values, apart from "enabled", stay in the JSON. Planner
 * recurses: expandFile handles roots and includes, object reads one description and its children,
 * and prefabInstance re-enters object for the prefab's root. A stack of open files catches cycles,
 * and the walk stops at the first problem, held in the ReadContext. Plan components point into the
 * loaded documents, so those must outlive the plan.
 */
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
// An instance has no "components" or "children" of its own; it changes the prefab's components
// through "override".
constexpr std::string_view kInstanceKeys[] = {"prefab", "id", "name", "tag", "layer", "active", "transform", "override"};
constexpr std::string_view kTransformKeys[] = {"position", "rotation", "scale"};

template <size_t N>
bool known(const std::string_view (&keys)[N], std::string_view key) {
  return std::find(std::begin(keys), std::end(keys), key) != std::end(keys);
}

template <size_t N>
std::string keyList(const std::string_view (&keys)[N]) {
  // Joins the keys for a message: kTransformKeys gives "position, rotation, scale".
  std::string out;
  for (std::string_view k : keys) out += (out.empty() ? "" : ", ") + std::string(k);
  return out;
}

// The '.' must stay out of ids, because applyOverride splits "childId.Type" at the first dot.
bool validId(const std::string& id) {
  return !id.empty() && std::all_of(id.begin(), id.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
  });
}

// A prefab instance's declaration, whose values replace those of the prefab's root.
struct InstanceDecl {
  // The instance's own JSON. Values taken from it are reported against `file` below, not against
  // the prefab's file.
  const json* decl;
  const std::string* file;
  PlanScope* scope;  // the scope the instance is declared in
};

// Where an object description sits in its list ("children[3]"), spelled out only for a message.
struct Slot {
  const char* list = nullptr;  // null for a prefab's root, which sits in no list
  size_t index = 0;
  std::string text() const { return list ? fmt::format("{}[{}]", list, index) : std::string(); }
};

// The member `key` of the JSON object `j`, or null.
const json* member(const json& j, const char* key) {
  // find returns end() when `j` is not an object, so a value of another kind simply has no
  // members.
  auto it = j.find(key);
  return it == j.end() ? nullptr : &*it;
}

// The member `key` when it is a string, or null.
const std::string* stringMember(const json* j, const char* key) {
  // Null is accepted so that callers can pass the declaration of an object that is not a prefab
  // instance.
  if (!j) return nullptr;
  const json* v = member(*j, key);
  return v && v->is_string() ? &v->get_ref<const std::string&>() : nullptr;
}

class Planner {
 public:
  Planner(SceneFiles& files, ScenePlan& plan) : files_(files), plan_(plan), limits_(files.limits()) {}

  // Public because planScene and planPrefab take the error text from it after a failure.
  ReadContext ctx;

  PlanScope& newScope() {
    // Scopes are held by pointer: components and overrides keep the address of their scope, which
    // must not move when this vector grows.
    plan_.scopes.push_back(std::make_unique<PlanScope>());
    return *plan_.scopes.back();
  }
  // Keeps a pointer, so the file must stay loaded until the matching leave. Each enter around an
  // include or a prefab is paired with a leave before the result is looked at, which keeps the
  // stack right on failure too.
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
    // Only the type is checked here. The name itself is taken in planScene from the outermost
    // file, so an included level's "scene" has no effect on the plan's name.
    if (const json* s = member(j, "scene"); s && !s->is_string()) {
      at(f.name, "", "scene");
      return wrongKind(ctx, "a string", *s);
    }
    if (const json* objects = member(j, "objects")) {
      if (!objects->is_array()) {
        at(f.name, "", "objects");
        return wrongKind(ctx, "a list of objects", *objects);
      }
      plan_.roots.reserve(plan_.roots.size() + objects->size());
      for (size_t i = 0; i < objects->size(); ++i) {
        // Roots have no parent and start at depth 1.
        auto root = object((*objects)[i], f.name, scope, nullptr, 1, nullptr, {"objects", i});
        if (!root) return false;
        plan_.roots.push_back(std::move(root));
      }
    }
    if (const json* inc = member(j, "include")) {
      if (!inc->is_array()) {
        at(f.name, "", "include");
        return wrongKind(ctx, "a list of file paths", *inc);
      }
      for (size_t i = 0; i < inc->size(); ++i) {
        // The context is set before the path is looked at, since use reports its errors at
        // whatever field is current.
        at(f.name, "", fmt::format("include[{}]", i));
        if (!(*inc)[i].is_string()) return wrongKind(ctx, "a file path", (*inc)[i]);
        const SceneFile* sub = use((*inc)[i].get_ref<const std::string&>(), "include");
        if (!sub) return false;
        enter(*sub);
        // The included file shares the caller's scope, so ids must be unique across a scene and
        // all its includes. Including the same file twice side by side is no cycle, but any id in
        // it would then be a duplicate.
        bool ok = expandFile(*sub, scope);
        leave();
        if (!ok) return false;
      }
    }
    return true;
  }

  // One object description (or prefab instance) and its subtree. The context is set only where a
  // value is read or a problem reported: most objects need no message, and building one per object
  // would cost more than reading it.
  std::unique_ptr<PlanObject> object(const json& j, const std::string& file, PlanScope& scope, const PlanObject* parent,
                                     int depth, const InstanceDecl* instance, Slot slot) {
    // Binds to the parent's string or to a static empty one, so no path is copied for each object.
    const std::string& parentPath = parent ? parent->path : kNoPath;
    if (!j.is_object()) {
      at(file, parentPath, slot.text());
      wrongKind(ctx, "an object description", j);
      return nullptr;
    }
    // This branch comes before the counting below, so an instance and the prefab root that takes
    // its place count as one object and one level.
    if (const json* prefab = member(j, "prefab")) {
      if (instance) {
        const std::string* named = stringMember(instance->decl, "name");
        std::string label = named ? *named : "(root)";
        failAt(file, parent ? parentPath + "/" + label : label, "prefab", "a prefab's root can't itself be a prefab instance");
        return nullptr;
      }
      return prefabInstance(j, *prefab, file, scope, parent, depth, slot);
    }
    // Counts every object of the load, those from prefabs included. With a limit of 2 the third
    // object fails.
    if (++objectCount_ > limits_.maxObjects) {
      failAt(file, parentPath, slot.text(), fmt::format("more than {} objects in one load", limits_.maxObjects));
      return nullptr;
    }
    if (depth > limits_.maxObjectDepth) {
      failAt(file, parentPath, slot.text(), fmt::format("objects nest deeper than {} levels", limits_.maxObjectDepth));
      return nullptr;
    }
    // On the heap from the start: scope ids and children's parent pointers refer to this address,
    // which stays the same when the unique_ptr is moved into a list.
    auto o = std::make_unique<PlanObject>();
    const json* decl = instance ? instance->decl : nullptr;
    const json* declName = decl ? member(*decl, "name") : nullptr;
    const json* ownName = member(j, "name");
    // The first of these wins: the instance's name, the object's own name, the instance's id, the
    // own id, "Object". An instance with id "boss" of a prefab whose root is named "Enemy" is thus
    // called "Enemy", and "boss" only if that root has no name. A name that isn't a string is an
    // error, while an id that isn't one is passed over here and reported by registerId.
    if (declName) {
      if (!readString(*declName, "name", *instance->file, parentPath, o->name)) return nullptr;
    } else if (ownName) {
      if (!readString(*ownName, "name", file, parentPath, o->name)) return nullptr;
    } else if (const std::string* id = stringMember(decl, "id")) {
      o->name = *id;
    } else if (const std::string* ownId = stringMember(&j, "id")) {
      o->name = *ownId;
    } else {
      o->name = "Object";
    }
    // The path must be complete before ids, values and children are read, because their messages
    // and the children's own paths are built from it: a "Handle" under "Door" becomes
    // "Door/Handle".
    if (parent) {
      o->path.reserve(parentPath.size() + 1 + o->name.size());
      o->path = parentPath;
      o->path += '/';
      o->path += o->name;
    } else {
      o->path = o->name;
    }
    for (auto& [key, value] : j.items())
      if (!known(kObjectKeys, key)) {
        failAt(file, o->path, key, "unknown key (an object has " + keyList(kObjectKeys) + ")");
        return nullptr;
      }

    // A prefab root can be registered twice: under its own id in the prefab's scope, and under the
    // instance's id in the scope where the instance is declared. The same id in both is no clash.
    if (const json* id = member(j, "id"); id && !registerId(*id, file, scope, *o)) return nullptr;
    if (const json* id = decl ? member(*decl, "id") : nullptr; id && !registerId(*id, *instance->file, *instance->scope, *o))
      return nullptr;
    // The prefab's values go first so that the instance's replace them. An instance that gives
    // just a position keeps the prefab root's rotation and scale.
    if (!readObjectValues(j, file, *o)) return nullptr;
    if (decl && !readObjectValues(*decl, *instance->file, *o)) return nullptr;

    if (const json* comps = member(j, "components")) {
      if (!comps->is_array()) {
        at(file, o->path, "components");
        wrongKind(ctx, "a list of components", *comps);
        return nullptr;
      }
      o->components.reserve(comps->size());
      for (size_t i = 0; i < comps->size(); ++i)
        if (!component((*comps)[i], file, scope, *o, i)) return nullptr;
    }
    if (const json* children = member(j, "children")) {
      if (!children->is_array()) {
        at(file, o->path, "children");
        wrongKind(ctx, "a list of objects", *children);
        return nullptr;
      }
      o->children.reserve(children->size());
      for (size_t i = 0; i < children->size(); ++i) {
        // Children never receive the instance declaration; it applies to the prefab's root alone.
        auto child = object((*children)[i], file, scope, o.get(), depth + 1, nullptr, {"children", i});
        if (!child) return nullptr;
        o->children.push_back(std::move(child));
      }
    }
    return o;
  }

 private:
  // A static member rather than a literal, so that object can hold a reference to it.
  static inline const std::string kNoPath;

  void at(std::string_view file, std::string_view object, std::string_view field) {
    ctx.setFile(file);
    ctx.setObject(object);
    ctx.setField(field);
  }
  bool failAt(std::string_view file, std::string_view object, std::string_view field, std::string_view problem) {
    at(file, object, field);
    return ctx.fail(problem);
  }

  // The file a path written in the current file names, checked against the files being expanded.
  // The context must already point at the field that holds the path.
  const SceneFile* use(const std::string& path, const char* kind) {
    // Checks the path against the whole stack, where includes and prefabs sit together, so a cycle
    // that mixes both is found. Files are compared by key, while the message uses names: with a
    // and b open, a path back to a reports "a -> b -> a". It must run before enter, or the file
    // would match itself.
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

  bool readString(const json& value, const char* key, const std::string& file, const std::string& object, std::string& out) {
    at(file, object, key);
    return FieldCodec<std::string>::read(value, out, ctx);
  }

  bool registerId(const json& idJson, const std::string& file, PlanScope& scope, PlanObject& o) {
    at(file, o.path, "id");
    std::string id;
    if (!FieldCodec<std::string>::read(idJson, id, ctx)) return false;
    if (!validId(id)) return ctx.fail(fmt::format("'{}' is not a valid id (ids use letters, digits, '_' and '-')", id));
    // emplace may take the string even when it adds nothing, so the message uses the stored key
    // instead of `id`.
    auto [it, added] = scope.ids.emplace(std::move(id), &o);
    if (!added) return ctx.fail(fmt::format("duplicate id '{}': '{}' has it already", it->first, it->second->path));
    return true;
  }

  // tag, layer, active and the transform keys present in `j`; values already set stay otherwise.
  bool readObjectValues(const json& j, const std::string& file, PlanObject& o) {
    if (const json* tag = member(j, "tag"); tag && !readString(*tag, "tag", file, o.path, o.tag)) return false;
    if (const json* layer = member(j, "layer")) {
      at(file, o.path, "layer");
      if (!FieldCodec<int>::read(*layer, o.layer, ctx)) return false;
      // Both ends are allowed: 0 and 31 pass, -1 and 32 fail.
      if (o.layer < 0 || o.layer > 31) return ctx.fail(fmt::format("layers are 0-31, got {}", o.layer));
    }
    if (const json* active = member(j, "active")) {
      at(file, o.path, "active");
      if (!FieldCodec<bool>::read(*active, o.active, ctx)) return false;
    }
    const json* t = member(j, "transform");
    if (!t) return true;
    if (!t->is_object()) {
      at(file, o.path, "transform");
      return wrongKind(ctx, "a transform ({\"position\": [x, y, z], ...})", *t);
    }
    for (auto& [key, value] : t->items()) {
      ctx.setFile(file);
      ctx.setObject(o.path);
      ctx.setField("transform", key);
      // Having refused other keys here, the last branch below can take whatever is left as
      // "scale".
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
    // Sets the location and then runs the report, so the "components[i]" text is built only for an
    // entry that fails.
    auto failHere = [&](auto&& report) {
      at(file, o.path, fmt::format("components[{}]", index));
      return report();
    };
    if (!entry.is_object())
      return failHere([&] { return wrongKind(ctx, "a component ({\"type\": \"Name\", fields...})", entry); });
    const json* typeJson = member(entry, "type");
    if (!typeJson) return failHere([&] { return ctx.fail("a component needs a \"type\""); });
    if (!typeJson->is_string()) return failHere([&] { return wrongKind(ctx, "a type name", *typeJson); });
    const std::string& typeName = typeJson->get_ref<const std::string&>();
    const TypeInfo* type = TypeRegistry::instance().find(typeName);
    if (!type) return failHere([&] { return ctx.fail(fmt::format("unknown type '{}'", typeName)); });
    if (!type->isComponent)
      return failHere([&] { return ctx.fail(fmt::format("'{}' is a record type, not a component", typeName)); });
    // A type without a `make` function is known to the registry but cannot be instantiated.
    if (!type->make) return failHere([&] { return ctx.fail(fmt::format("'{}' can't be created: it is abstract", typeName)); });
    // The reference stays valid because nothing else is appended to o.components while the fields
    // are checked.
    PlanComponent& pc = o.components.emplace_back();
    pc.type = type;
    // These are addresses, not copies: `entry` lies in the loaded document and `file` must be a
    // string that lives as long as the plan, never a temporary.
    pc.entry = &entry;
    pc.file = &file;
    pc.scope = &scope;
    for (auto& [key, value] : entry.items()) {
      if (key == "type") continue;
      // Taken before the field lookup, so "enabled" sets the plan's own flag whatever fields the
      // type has. Other values are not read here; an unknown name fails, a value of the wrong kind
      // does not.
      if (key == "enabled") {
        at(file, o.path, "");
        ctx.setField(typeName, key);
        if (!FieldCodec<bool>::read(value, pc.enabled, ctx)) return false;
      } else if (!type->findField(key)) {
        at(file, o.path, "");
        ctx.setField(typeName, key);
        return ctx.fail(fmt::format("unknown field ({} has: {})", typeName, type->fieldNames()));
      }
    }
    return true;
  }

  std::unique_ptr<PlanObject> prefabInstance(const json& j, const json& prefabPath, const std::string& file, PlanScope& scope,
                                             const PlanObject* parent, int depth, Slot slot) {
    // Until the prefab's root is read, messages name the instance by its own name or id.
    std::string label;
    if (const std::string* name = stringMember(&j, "name"))
      label = *name;
    else if (const std::string* id = stringMember(&j, "id"))
      label = *id;
    else
      label = slot.text();
    // Used for messages about the instance itself; the final path is built in object once the name
    // is settled, and may differ from this one.
    std::string path = parent ? parent->path + "/" + label : label;
    for (auto& [key, value] : j.items())
      if (!known(kInstanceKeys, key)) {
        failAt(file, path, key, "unknown key (a prefab instance has " + keyList(kInstanceKeys) + ")");
        return nullptr;
      }
    at(file, path, "prefab");
    if (!prefabPath.is_string()) {
      wrongKind(ctx, "a prefab file path", prefabPath);
      return nullptr;
    }
    const SceneFile* prefab = use(prefabPath.get_ref<const std::string&>(), "prefab");
    if (!prefab) return nullptr;
    // Each instance gets a fresh scope, so two instances of one prefab can both contain the id
    // "arm" without a clash.
    PlanScope& local = newScope();
    InstanceDecl decl{&j, &file, &scope};
    enter(*prefab);
    // The prefab's root takes the instance's place in the tree, with the same parent and depth.
    // `decl` lives on this stack frame, which is enough because object uses it only during the
    // call.
    auto root = object(prefab->json, prefab->name, local, parent, depth, &decl, {});
    leave();
    if (!root) return nullptr;
    // Overrides wait until the whole prefab is expanded, since they look up their targets in the
    // ids that this expansion put into `local`.
    if (const json* ov = member(j, "override")) {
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
    // "arm.Collider" gives the id "arm" and the type "Collider". The id is looked up in this
    // prefab's scope only, so the inner objects of a prefab nested inside it can't be reached from
    // here.
    size_t dot = key.find('.');
    if (dot == std::string::npos) return ctx.fail("override keys are \"childId.Type\"");
    std::string id = key.substr(0, dot), typeName = key.substr(dot + 1);
    auto target = local.ids.find(id);
    if (target == local.ids.end()) return ctx.fail(fmt::format("the prefab {} has no object with id '{}'", prefab.name, id));
    const TypeInfo* type = TypeRegistry::instance().find(typeName);
    if (!type) return ctx.fail(fmt::format("unknown type '{}'", typeName));
    PlanObject& o = *target->second;
    // The named type may be a base: the first component in list order that is or derives from it
    // is chosen. Fields are then checked against that component's actual type, so a derived field
    // can be set under a base type's name.
    auto pc = std::find_if(o.components.begin(), o.components.end(),
                           [type](const PlanComponent& c) { return inheritsFrom(*c.type, *type); });
    if (pc == o.components.end()) return ctx.fail(fmt::format("'{}' ({}) has no {} component", id, o.path, typeName));
    if (!fields.is_object()) return wrongKind(ctx, "an object of field values", fields);
    for (auto& [name, value] : fields.items()) {
      if (!pc->type->findField(name)) {
        at(file, root.path, "override." + key + "." + name);
        return ctx.fail(fmt::format("unknown field ({} has: {})", pc->type->name, pc->type->fieldNames()));
      }
      // Records the instance's file and scope, where the value was written, not those of the
      // prefab. Values are appended undecoded beside the component's own entry.
      pc->overrides.push_back({name, &value, &file, &outer});
    }
    return true;
  }

  SceneFiles& files_;
  ScenePlan& plan_;
  SceneLoadLimits limits_;
  std::vector<const SceneFile*> stack_;  // files being expanded, outermost first
  // Lives as long as the Planner, which is made anew for each planScene or planPrefab call, so the
  // limit is per load.
  size_t objectCount_ = 0;
};
}  // namespace

// The file is entered before it is expanded, so that an include leading back to it is found as a
// cycle. A "scene" of the wrong type is passed over here and refused by expandFile. On failure
// `out` may already hold some roots and scopes, so use it only when this returns true.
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

// Plans a prefab by itself, as a single root with no instance declaration: its own name and values
// stand, and its ids go into a scope of their own. The root is added to `out` only on success.
bool planPrefab(SceneFiles& files, const std::string& prefabFile, ScenePlan& out, std::string& error) {
  const SceneFile* f = files.get(prefabFile, error);
  if (!f) return false;
  Planner p(files, out);
  p.enter(*f);
  auto root = p.object(f->json, f->name, p.newScope(), nullptr, 1, nullptr, {});
  if (!root) {
    error = p.ctx.error();
    return false;
  }
  out.roots.push_back(std::move(root));
  return true;
}

}  // namespace hd
