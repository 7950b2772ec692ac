#include "platform/scene/scene_plan.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <fmt/format.h>
#include <limits>
#include <string_view>

#include "platform/scene/field_codec.h"
#include "platform/core/type_registry.h"

namespace hd {

namespace {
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

bool validId(std::string_view id) {
  return !id.empty() && std::all_of(id.begin(), id.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
  });
}

// "expected X, got Y" for a value of the document. A list or object is described by its kind alone,
// so it is not copied whole for the message.
bool wrongKindOf(ReadContext& ctx, const char* expected, JsonValue v) {
  if (v.isArray()) return wrongKind(ctx, expected, nlohmann::json::array());
  if (v.isObject()) return wrongKind(ctx, expected, nlohmann::json::object());
  return wrongKind(ctx, expected, v.toJson());
}

// The planner's own values (names, ids, tags, layers, flags, transforms) are read straight from the
// document when they are plainly right, as the codec would read them; anything else goes through
// the codec, so what is refused and how it is reported stay the codec's. `place` points the context
// at the value, which only a message needs.
template <class Place>
bool readString(JsonValue v, std::string& out, ReadContext& ctx, Place&& place) {
  if (!v.isString()) {
    place();
    return FieldCodec<std::string>::read(v.toJson(), out, ctx);
  }
  out.assign(v.string());
  return true;
}

template <class Place>
bool readBool(JsonValue v, bool& out, ReadContext& ctx, Place&& place) {
  if (!v.isBool()) {
    place();
    return FieldCodec<bool>::read(v.toJson(), out, ctx);
  }
  out = v.boolean();
  return true;
}

template <class Place>
bool readInt(JsonValue v, int& out, ReadContext& ctx, Place&& place) {
  constexpr int64_t lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
  bool plain = v.kind() == JsonValue::Kind::Integer ? v.integer() >= lo && v.integer() <= hi
                                                    : v.kind() == JsonValue::Kind::Unsigned && v.unsignedInteger() <= hi;
  if (!plain) {
    place();
    return FieldCodec<int>::read(v.toJson(), out, ctx);
  }
  out = static_cast<int>(v.integer());
  return true;
}

template <class Place>
bool readVec3(JsonValue v, glm::vec3& out, ReadContext& ctx, Place&& place) {
  bool plain = v.isArray() && v.size() == 3;
  double d[3] = {0, 0, 0};
  for (size_t i = 0; plain && i < 3; ++i) {
    JsonValue::Kind k = v[i].kind();
    plain = k == JsonValue::Kind::Integer || k == JsonValue::Kind::Unsigned || k == JsonValue::Kind::Float;
    d[i] = v[i].number();
    plain = plain && std::fabs(d[i]) <= FLT_MAX;
  }
  if (!plain) {
    place();
    return FieldCodec<glm::vec3>::read(v.toJson(), out, ctx);
  }
  out = {static_cast<float>(d[0]), static_cast<float>(d[1]), static_cast<float>(d[2])};
  return true;
}

// A prefab instance's declaration, whose values replace those of the prefab's root.
struct InstanceDecl {
  JsonValue decl;
  const std::string* file;
  PlanScope* scope;  // the scope the instance is declared in
};

// Where an object description sits in its list ("children[3]"), spelled out only for a message.
struct Slot {
  const char* list = nullptr;  // null for a prefab's root, which sits in no list
  size_t index = 0;
  std::string text() const { return list ? fmt::format("{}[{}]", list, index) : std::string(); }
};

// True, with `out` set, when `j` has the member `key` and it is a string.
bool stringMember(JsonValue j, const char* key, std::string_view& out) {
  JsonValue v = j.member(key);
  if (!v.isString()) return false;
  out = v.string();
  return true;
}

// Every check below is written for a game load, which stops at the first problem. The validator
// collects problems instead: after each one, keepGoing() readies the context and the planner leaves
// out the broken part (a key, a value, a component, an object, an include) and carries on. A limit
// ends the plan either way: going on past it would repeat it for every object after.
class Planner {
 public:
  Planner(SceneFiles& files, ScenePlan& plan, std::vector<ReadProblem>* problems)
      : files_(files), plan_(plan), limits_(files.limits()) {
    ctx.collectProblems(problems);
  }

  ReadContext ctx;

  PlanScope& newScope() {
    plan_.scopes.push_back(std::make_unique<PlanScope>());
    return *plan_.scopes.back();
  }
  void enter(const SceneFile& f) { stack_.push_back(&f); }
  void leave() { stack_.pop_back(); }

  // A scene or included level file: its own roots, then its includes' roots, in include order.
  bool expandFile(const SceneFile& f, PlanScope& scope) {
    JsonValue j = f.doc->root();
    if (!j.isObject()) {
      at(f.name, "", "");
      return wrongKindOf(ctx, "a scene file ({\"scene\": ..., \"objects\": [...]})", j);
    }
    for (auto [key, value] : j.members())
      if (!known(kFileKeys, key) && !failAt(f.name, "", key, "unknown key (a scene file has " + keyList(kFileKeys) + ")") &&
          !keepGoing())
        return false;
    if (JsonValue s = j.member("scene"); s && !s.isString()) {
      at(f.name, "", "scene");
      if (!wrongKindOf(ctx, "a string", s) && !keepGoing()) return false;
    }
    if (JsonValue objects = j.member("objects"); objects && !objects.isArray()) {
      at(f.name, "", "objects");
      if (!wrongKindOf(ctx, "a list of objects", objects) && !keepGoing()) return false;
    } else if (objects) {
      plan_.roots.reserve(plan_.roots.size() + objects.size());
      for (size_t i = 0; i < objects.size(); ++i) {
        auto root = object(objects[i], f.name, scope, nullptr, 1, nullptr, {"objects", i});
        if (root)
          plan_.roots.push_back(std::move(root));
        else if (!keepGoing())
          return false;
      }
    }
    if (JsonValue inc = j.member("include"); inc && !inc.isArray()) {
      at(f.name, "", "include");
      if (!wrongKindOf(ctx, "a list of file paths", inc) && !keepGoing()) return false;
    } else if (inc) {
      for (size_t i = 0; i < inc.size(); ++i)
        if (!include(inc[i], i, f, scope) && !keepGoing()) return false;
    }
    return true;
  }

  // Include `i` of file `f`, expanded into `scope`.
  bool include(JsonValue path, size_t i, const SceneFile& f, PlanScope& scope) {
    at(f.name, "", fmt::format("include[{}]", i));
    if (!path.isString()) return wrongKindOf(ctx, "a file path", path);
    const SceneFile* sub = use(std::string(path.string()), "include");
    if (!sub) return false;
    enter(*sub);
    bool ok = expandFile(*sub, scope);
    leave();
    return ok;
  }

  // One object description (or prefab instance) and its subtree. The context is set only where a
  // value is read or a problem reported: most objects need no message, and building one per object
  // would cost more than reading it.
  std::unique_ptr<PlanObject> object(JsonValue j, const std::string& file, PlanScope& scope, const PlanObject* parent,
                                     int depth, const InstanceDecl* instance, Slot slot) {
    const std::string& parentPath = parent ? parent->path : kNoPath;
    betweenObjects_ = true;
    if (!j.isObject()) {
      at(file, parentPath, slot.text());
      wrongKindOf(ctx, "an object description", j);
      return nullptr;
    }
    if (JsonValue prefab = j.member("prefab")) {
      if (instance) {
        std::string_view named = "(root)";
        stringMember(instance->decl, "name", named);
        std::string label(named);
        failAt(file, parent ? parentPath + "/" + label : label, "prefab", "a prefab's root can't itself be a prefab instance");
        return nullptr;
      }
      return prefabInstance(j, prefab, file, scope, parent, depth, slot);
    }
    if (++objectCount_ > limits_.maxObjects) {
      failAt(file, parentPath, slot.text(), fmt::format("more than {} objects in one load", limits_.maxObjects));
      atLimit_ = true;
      return nullptr;
    }
    if (depth > limits_.maxObjectDepth) {
      failAt(file, parentPath, slot.text(), fmt::format("objects nest deeper than {} levels", limits_.maxObjectDepth));
      atLimit_ = true;
      return nullptr;
    }
    auto o = std::make_unique<PlanObject>();
    o->file = &file;
    o->order = 2 * objectCount_;
    betweenObjects_ = false;
    JsonValue decl = instance ? instance->decl : JsonValue();
    std::string_view id;
    bool named = false;
    if (JsonValue name = decl.member("name")) {
      named = readString(name, o->name, ctx, [&] { at(*instance->file, parentPath, "name"); });
      if (!named && !keepGoing()) return nullptr;
    } else if (JsonValue ownName = j.member("name")) {
      named = readString(ownName, o->name, ctx, [&] { at(file, parentPath, "name"); });
      if (!named && !keepGoing()) return nullptr;
    }
    if (!named) {
      if (stringMember(decl, "id", id) || stringMember(j, "id", id))
        o->name.assign(id);
      else
        o->name = "Object";
    }
    if (parent) {
      o->path.reserve(parentPath.size() + 1 + o->name.size());
      o->path = parentPath;
      o->path += '/';
      o->path += o->name;
    } else {
      o->path = o->name;
    }
    for (auto [key, value] : j.members())
      if (!known(kObjectKeys, key) && !failAt(file, o->path, key, "unknown key (an object has " + keyList(kObjectKeys) + ")") &&
          !keepGoing())
        return nullptr;

    if (JsonValue ownId = j.member("id"); ownId && !registerId(ownId, file, scope, *o) && !keepGoing()) return nullptr;
    if (JsonValue declId = decl.member("id");
        declId && !registerId(declId, *instance->file, *instance->scope, *o) && !keepGoing())
      return nullptr;
    if (!readObjectValues(j, file, *o)) return nullptr;
    if (decl && !readObjectValues(decl, *instance->file, *o)) return nullptr;

    if (JsonValue comps = j.member("components"); comps && !comps.isArray()) {
      at(file, o->path, "components");
      if (!wrongKindOf(ctx, "a list of components", comps) && !keepGoing()) return nullptr;
    } else if (comps) {
      o->components.reserve(comps.size());
      for (size_t i = 0; i < comps.size(); ++i)
        if (!component(comps[i], file, scope, *o, i) && !keepGoing()) return nullptr;
    }
    if (JsonValue children = j.member("children"); children && !children.isArray()) {
      at(file, o->path, "children");
      if (!wrongKindOf(ctx, "a list of objects", children) && !keepGoing()) return nullptr;
    } else if (children) {
      o->children.reserve(children.size());
      for (size_t i = 0; i < children.size(); ++i) {
        auto child = object(children[i], file, scope, o.get(), depth + 1, nullptr, {"children", i});
        if (child)
          o->children.push_back(std::move(child));
        else if (!keepGoing())
          return nullptr;
      }
    }
    return o;
  }

  /// After a problem: true when the plan may go on (problems are collected and no limit was hit).
  bool keepGoing() { return !atLimit_ && ctx.recover(); }

 private:
  static inline const std::string kNoPath;

  void at(std::string_view file, std::string_view object, std::string_view field) {
    ctx.setFile(file);
    ctx.setObject(object);
    ctx.setField(field);
    ctx.setOrder(object.empty() || betweenObjects_ ? 2 * objectCount_ + 1 : 2 * objectCount_);
  }
  bool failAt(std::string_view file, std::string_view object, std::string_view field, std::string_view problem) {
    at(file, object, field);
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

  bool registerId(JsonValue idJson, const std::string& file, PlanScope& scope, PlanObject& o) {
    auto place = [&] { at(file, o.path, "id"); };
    std::string id;
    if (!readString(idJson, id, ctx, place)) return false;
    if (!validId(id)) {
      place();
      return ctx.fail(fmt::format("'{}' is not a valid id (ids use letters, digits, '_' and '-')", id));
    }
    auto [it, added] = scope.ids.emplace(std::move(id), &o);
    if (!added) {
      place();
      return ctx.fail(fmt::format("duplicate id '{}': '{}' has it already", it->first, it->second->path));
    }
    return true;
  }

  // tag, layer, active and the transform keys present in `j`; values already set stay otherwise (a
  // bad one too, when problems are collected).
  bool readObjectValues(JsonValue j, const std::string& file, PlanObject& o) {
    if (JsonValue tag = j.member("tag");
        tag && !readString(tag, o.tag, ctx, [&] { at(file, o.path, "tag"); }) && !keepGoing())
      return false;
    if (JsonValue layer = j.member("layer")) {
      auto place = [&] { at(file, o.path, "layer"); };
      int value = o.layer;
      if (!readInt(layer, value, ctx, place)) {
        if (!keepGoing()) return false;
      } else if (value < 0 || value > 31) {
        place();
        if (!ctx.fail(fmt::format("layers are 0-31, got {}", value)) && !keepGoing()) return false;
      } else {
        o.layer = value;
      }
    }
    if (JsonValue active = j.member("active");
        active && !readBool(active, o.active, ctx, [&] { at(file, o.path, "active"); }) && !keepGoing())
      return false;
    JsonValue t = j.member("transform");
    if (!t) return true;
    if (!t.isObject()) {
      at(file, o.path, "transform");
      return wrongKindOf(ctx, "a transform ({\"position\": [x, y, z], ...})", t) || keepGoing();
    }
    for (auto [key, value] : t.members()) {
      auto place = [&, key = key] {
        at(file, o.path, "");
        ctx.setField("transform", key);
      };
      if (!known(kTransformKeys, key)) {
        place();
        if (!ctx.fail("unknown key (a transform has " + keyList(kTransformKeys) + ")") && !keepGoing()) return false;
        continue;
      }
      glm::vec3 v{0.0f};
      if (!readVec3(value, v, ctx, place)) {
        if (!keepGoing()) return false;
        continue;
      }
      // Beyond these the simulation and the drawing lose their precision (metres, degrees, factors).
      const float limit = key == "scale" ? 1e4f : 1e6f;
      if (std::abs(v.x) > limit || std::abs(v.y) > limit || std::abs(v.z) > limit) {
        place();
        if (!ctx.fail(fmt::format("a component is outside -{0} to {0}, what the engine can simulate", limit)) &&
            !keepGoing())
          return false;
        continue;
      }
      if (key == "position")
        o.position = v;
      else if (key == "rotation")
        o.rotation = v;
      else
        o.scale = v;
    }
    return true;
  }

  bool component(JsonValue entry, const std::string& file, PlanScope& scope, PlanObject& o, size_t index) {
    auto failHere = [&](auto&& report) {
      at(file, o.path, fmt::format("components[{}]", index));
      return report();
    };
    if (!entry.isObject())
      return failHere([&] { return wrongKindOf(ctx, "a component ({\"type\": \"Name\", fields...})", entry); });
    JsonValue typeJson = entry.member("type");
    if (!typeJson) return failHere([&] { return ctx.fail("a component needs a \"type\""); });
    if (!typeJson.isString()) return failHere([&] { return wrongKindOf(ctx, "a type name", typeJson); });
    std::string_view typeName = typeJson.string();
    const TypeInfo* type = TypeRegistry::instance().find(typeName);
    if (!type) return failHere([&] { return ctx.fail(fmt::format("unknown type '{}'", typeName)); });
    if (!type->isComponent)
      return failHere([&] { return ctx.fail(fmt::format("'{}' is a record type, not a component", typeName)); });
    if (!type->make) return failHere([&] { return ctx.fail(fmt::format("'{}' can't be created: it is abstract", typeName)); });
    PlanComponent& pc = o.components.emplace_back();
    pc.type = type;
    pc.entry = entry;
    pc.file = &file;
    pc.scope = &scope;
    for (auto [key, value] : entry.members()) {
      if (key == "type") continue;
      if (key == "enabled") {
        auto place = [&, key = key] {
          at(file, o.path, "");
          ctx.setField(typeName, key);
        };
        if (!readBool(value, pc.enabled, ctx, place) && !keepGoing()) return false;
      } else if (!type->findField(key)) {
        // The build stage skips a field its type lacks: only a collected problem gets it that far.
        at(file, o.path, "");
        ctx.setField(typeName, key);
        if (!ctx.fail(fmt::format("unknown field ({} has: {})", typeName, type->fieldNames())) && !keepGoing()) return false;
      }
    }
    return true;
  }

  std::unique_ptr<PlanObject> prefabInstance(JsonValue j, JsonValue prefabPath, const std::string& file, PlanScope& scope,
                                             const PlanObject* parent, int depth, Slot slot) {
    // Until the prefab's root is read, messages name the instance by its own name or id.
    std::string_view named;
    std::string label = stringMember(j, "name", named) || stringMember(j, "id", named) ? std::string(named) : slot.text();
    std::string path = parent ? parent->path + "/" + label : label;
    for (auto [key, value] : j.members())
      if (!known(kInstanceKeys, key) &&
          !failAt(file, path, key, "unknown key (a prefab instance has " + keyList(kInstanceKeys) + ")") && !keepGoing())
        return nullptr;
    at(file, path, "prefab");
    if (!prefabPath.isString()) {
      wrongKindOf(ctx, "a prefab file path", prefabPath);
      return nullptr;
    }
    const SceneFile* prefab = use(std::string(prefabPath.string()), "prefab");
    if (!prefab) return nullptr;
    PlanScope& local = newScope();
    InstanceDecl decl{j, &file, &scope};
    enter(*prefab);
    auto root = object(prefab->doc->root(), prefab->name, local, parent, depth, &decl, {});
    leave();
    if (!root) return nullptr;
    if (JsonValue ov = j.member("override")) {
      at(file, root->path, "override");
      if (!ov.isObject()) {
        if (!wrongKindOf(ctx, "an object of \"childId.Type\": {fields}", ov) && !keepGoing()) return nullptr;
      } else {
        for (auto [key, fields] : ov.members())
          if (!applyOverride(key, fields, *prefab, local, file, scope, *root) && !keepGoing()) return nullptr;
      }
    }
    return root;
  }

  bool applyOverride(std::string_view key, JsonValue fields, const SceneFile& prefab, PlanScope& local,
                     const std::string& file, PlanScope& outer, const PlanObject& root) {
    at(file, root.path, "");
    ctx.setField("override", key);
    size_t dot = key.find('.');
    if (dot == std::string_view::npos) return ctx.fail("override keys are \"childId.Type\"");
    std::string_view id = key.substr(0, dot), typeName = key.substr(dot + 1);
    auto target = local.ids.find(id);
    if (target == local.ids.end()) return ctx.fail(fmt::format("the prefab {} has no object with id '{}'", prefab.name, id));
    const TypeInfo* type = TypeRegistry::instance().find(typeName);
    if (!type) return ctx.fail(fmt::format("unknown type '{}'", typeName));
    PlanObject& o = *target->second;
    auto pc = std::find_if(o.components.begin(), o.components.end(),
                           [type](const PlanComponent& c) { return inheritsFrom(*c.type, *type); });
    if (pc == o.components.end()) return ctx.fail(fmt::format("'{}' ({}) has no {} component", id, o.path, typeName));
    if (!fields.isObject()) return wrongKindOf(ctx, "an object of field values", fields);
    for (auto [name, value] : fields.members()) {
      if (!pc->type->findField(name)) {
        at(file, root.path, fmt::format("override.{}.{}", key, name));
        if (!ctx.fail(fmt::format("unknown field ({} has: {})", pc->type->name, pc->type->fieldNames())) && !keepGoing())
          return false;
        continue;
      }
      pc->overrides.push_back({std::string(name), value, &file, &outer});
    }
    return true;
  }

  SceneFiles& files_;
  ScenePlan& plan_;
  SceneLoadLimits limits_;
  std::vector<const SceneFile*> stack_;  // files being expanded, outermost first
  size_t objectCount_ = 0;
  bool atLimit_ = false;  // a limit was hit: the plan ends even when problems are collected
  bool betweenObjects_ = false;  // no object description is open: problems sort after the last object
};

// The result of a plan: false, with `error` the first problem, when there was any.
bool finish(bool ok, const ReadContext& ctx, const std::vector<ReadProblem>* problems, size_t before, std::string& error) {
  if (!problems) {
    if (!ok) error = ctx.error();
    return ok;
  }
  if (problems->size() == before) return ok;
  const ReadProblem& first = (*problems)[before];
  error = locate(first.file, first.object, first.field, first.message);
  return false;
}
}  // namespace

bool planScene(SceneFiles& files, const std::string& sceneFile, ScenePlan& out, std::string& error,
               std::vector<ReadProblem>* problems) {
  const SceneFile* f = files.get(sceneFile, error);
  if (!f) return false;
  size_t before = problems ? problems->size() : 0;
  Planner p(files, out, problems);
  if (JsonValue s = f->doc->root().member("scene"); s.isString()) out.sceneName = s.string();
  p.enter(*f);
  bool ok = p.expandFile(*f, p.newScope());
  return finish(ok, p.ctx, problems, before, error);
}

bool planPrefab(SceneFiles& files, const std::string& prefabFile, ScenePlan& out, std::string& error,
                std::vector<ReadProblem>* problems) {
  const SceneFile* f = files.get(prefabFile, error);
  if (!f) return false;
  size_t before = problems ? problems->size() : 0;
  Planner p(files, out, problems);
  p.enter(*f);
  auto root = p.object(f->doc->root(), f->name, p.newScope(), nullptr, 1, nullptr, {});
  bool ok = root != nullptr;
  if (root) out.roots.push_back(std::move(root));
  return finish(ok, p.ctx, problems, before, error);
}

}  // namespace hd
