/*
 * Turns JSON lists of bindings into events, writes events back out as JSON, and calls what the
 * bindings name. Reading has two stages: each entry is checked at once against the type registry
 * and the objects of the build, then a queued link step fills in the handles. Invoking resolves
 * those handles afresh, so a target may disappear between calls. The kind of argument an operation
 * declares is settled while reading, and the calls rely on it.
 */
#include "platform/core/event.h"

#include <fmt/format.h>

#include "platform/core/engine.h"

namespace hd {

namespace {
// The words fit the message "{} takes {} arg, and the binding has none", so each one brings its
// own article.
const char* argName(ArgKind kind) {
  switch (kind) {
    case ArgKind::Int: return "an int";
    case ArgKind::Float: return "a float";
    case ArgKind::String: return "a string";
    case ArgKind::Bool: return "a bool";
    default: return "no";
  }
}

// On success `out` holds the alternative that matches `kind`, which is what lets Event::invoke use
// std::get without a check. On failure `out` is left as it was.
bool readArg(const nlohmann::json& j, ArgKind kind, ArgValue& out, ReadContext& ctx) {
  switch (kind) {
    case ArgKind::Int: {
      int v = 0;
      if (!FieldCodec<int>::read(j, v, ctx)) return false;
      out = v;
      return true;
    }
    case ArgKind::Float: {
      float v = 0;
      if (!FieldCodec<float>::read(j, v, ctx)) return false;
      out = v;
      return true;
    }
    case ArgKind::String: {
      std::string v;
      if (!FieldCodec<std::string>::read(j, v, ctx)) return false;
      out = std::move(v);
      return true;
    }
    case ArgKind::Bool: {
      bool v = false;
      if (!FieldCodec<bool>::read(j, v, ctx)) return false;
      out = v;
      return true;
    }
    default: return true;
  }
}

nlohmann::json argToJson(const ArgValue& a) {
  return std::visit(
      [](const auto& v) -> nlohmann::json {
        using V = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<V, std::monostate>)
          return nullptr;
        else if constexpr (std::is_same_v<V, float>)
          return detail::floatToJson(v);
        else
          return v;
      },
      a);
}

// Lists a type's own operations before those of its bases: Open and Close on the type and Reset on
// its base give "Open, Close, Reset".
std::string operationList(const TypeInfo& type) {
  std::string out;
  for (const TypeInfo* t = &type; t; t = t->base)
    for (auto& op : t->operations) out += (out.empty() ? "" : ", ") + op.name;
  return out.empty() ? "none" : out;
}

// Reads one {"call": ..., "arg": ...}; on success `object` and `component` are the targets to link.
bool readBinding(const nlohmann::json& j, Binding& b, SceneObject*& object, Component*& component, ReadContext& ctx) {
  if (!j.is_object()) return wrongKind(ctx, "a binding ({\"call\": \"#id.Type/Operation\"})", j);
  for (auto& [key, value] : j.items())
    if (key != "call" && key != "arg") {
      ReadContext::Scope at(ctx, key);
      return ctx.fail("unknown key in a binding (a binding has \"call\" and \"arg\")");
    }
  if (!j.contains("call")) return ctx.fail("a binding needs a \"call\": \"#id.Type/Operation\"");
  // Set inside the block below from the operation found; after it, the kind decides whether "arg"
  // must be present or absent.
  ArgKind kind = ArgKind::None;
  std::string shortName;  // "Type/Operation" or "SetActive", for arg messages
  {
    ReadContext::Scope at(ctx, "call");
    const nlohmann::json& call = j["call"];
    if (!call.is_string()) return wrongKind(ctx, "a call (\"#id.Type/Operation\")", call);
    if (ctx.readingTemporary()) return ctx.fail("references can't be read through a property");
    if (!ctx.canResolve()) return ctx.fail("bindings can only be read while a scene is built");
    b.call = call.get<std::string>();
    // "#door.Lift/Open" splits at the first slash into "door.Lift" and "Open", then at the first
    // dot into the id "door" and the type "Lift". Without a dot the whole target is the id.
    size_t slash = b.call.find('/');
    if (b.call.empty() || b.call[0] != '#' || slash == std::string::npos || slash + 1 == b.call.size())
      return ctx.fail(fmt::format("'{}' is no call: calls are \"#id.Type/Operation\" or \"#id/SetActive\"", b.call));
    std::string target = b.call.substr(1, slash - 1);
    std::string op = b.call.substr(slash + 1);
    size_t dot = target.find('.');
    std::string id = target.substr(0, dot);
    std::string typeName = dot == std::string::npos ? std::string() : target.substr(dot + 1);
    if (id.empty()) return ctx.fail(fmt::format("'{}' has no id after '#'", b.call));
    const TypeInfo* type = nullptr;
    if (typeName.empty()) {
      if (op != "SetActive")
        return ctx.fail(fmt::format("'{}': an object has only SetActive; operations are called as \"#{}.Type/{}\"",
                                    b.call, id, op));
    } else {
      type = TypeRegistry::instance().find(typeName);
      if (!type) return ctx.fail(fmt::format("unknown type '{}' in '{}'", typeName, b.call));
      if (!type->isComponent) return ctx.fail(fmt::format("'{}' in '{}' is a record type, not a component", typeName, b.call));
    }
    object = ctx.findObject(id);
    if (!object) return ctx.fail(fmt::format("'{}' names no object: there is no id '{}' here", b.call, id));
    if (!type) {
      b.builtin = Binding::Builtin::SetActive;
      kind = ArgKind::Bool;
      shortName = "SetActive";
    } else {
      // If the object has several components that fit, the first in its list is bound.
      for (auto& c : object->components())
        if (type->isInstance(*c)) {
          component = c.get();
          break;
        }
      if (!component) return ctx.fail(fmt::format("'#{}' ({}) has no {} component", id, object->name(), typeName));
      shortName = typeName + "/" + op;
      // Tested before the type's own operations, so the built-in takes this name on every
      // component type.
      if (op == "SetEnabled") {
        b.builtin = Binding::Builtin::SetEnabled;
        kind = ArgKind::Bool;
      } else {
        // The binding keeps this pointer and invoke calls through it, so the type's operations
        // must outlive the event.
        b.operation = type->findOperation(op);
        if (!b.operation)
          return ctx.fail(fmt::format("{} has no bindable operation '{}' (it has: {})", typeName, op, operationList(*type)));
        kind = b.operation->arg;
      }
    }
  }
  if (kind == ArgKind::None) {
    if (j.contains("arg")) {
      ReadContext::Scope at(ctx, "arg");
      return ctx.fail(fmt::format("{} takes no arg", shortName));
    }
    return true;
  }
  if (!j.contains("arg")) return ctx.fail(fmt::format("{} takes {} arg, and the binding has none", shortName, argName(kind)));
  ReadContext::Scope at(ctx, "arg");
  return readArg(j["arg"], kind, b.arg, ctx);
}
}  // namespace

bool FieldCodec<Event>::read(const nlohmann::json& j, Event& v, ReadContext& ctx) {
  if (!j.is_array()) return wrongKind(ctx, "a list of bindings", j);
  // Old bindings go first; if a later entry fails, the event keeps those read before it.
  v = Event();
  for (size_t i = 0; i < j.size(); ++i) {
    ReadContext::Scope at(ctx, i);
    Binding b;
    SceneObject* object = nullptr;
    Component* component = nullptr;
    if (!readBinding(j[i], b, object, component, ctx)) return false;
    v.add(std::move(b));
    // Handles are taken in the link step, when the build's objects are in the engine. The step
    // finds its binding by index because later adds can move the elements, and it holds `v` by
    // reference, so the event must stay at the same address until then.
    ctx.link([&v, i, object, component] {
      Binding& linked = v.bindings()[i];
      linked.object = object->ref();
      if (component) linked.component = component->ref();
    });
  }
  return true;
}

nlohmann::json FieldCodec<Event>::write(const Event& v) {
  nlohmann::json out = nlohmann::json::array();
  for (const Binding& b : v.bindings()) {
    nlohmann::json entry = {{"call", b.call}};
    entry["target"] = b.builtin == Binding::Builtin::SetActive ? detail::writeObject(b.object.get())
                                                               : detail::writeComponent(b.component.get());
    // An operation without an argument gets no "arg" key, matching what reading demands.
    if (!std::holds_alternative<std::monostate>(b.arg)) entry["arg"] = argToJson(b.arg);
    out.push_back(std::move(entry));
  }
  return out;
}

// Calls the bindings in order, resolving each handle just before its call: if the first binding
// destroys the second's target at once, the second is skipped with an error line and the third
// still runs.
void Event::invoke() const {
  // A copy: an operation may rebind or clear this very event.
  std::vector<Binding> bindings = bindings_;
  for (const Binding& b : bindings) {
    bool onObject = b.builtin == Binding::Builtin::SetActive;
    SceneObject* object = onObject ? b.object.get() : nullptr;
    Component* component = onObject ? nullptr : b.component.get();
    if (!object && !component) {
      // The target is gone, so the engine is looked up by the id in the handle; if that engine is
      // gone too, the binding is skipped silently.
      if (Engine* engine = Engine::byId(onObject ? b.object.id().engine : b.component.id().engine))
        engine->log().error("Binding '{}' skipped: its target has been destroyed", b.call);
      continue;
    }
    switch (b.builtin) {
      case Binding::Builtin::SetActive: object->setActive(std::get<bool>(b.arg)); break;
      case Binding::Builtin::SetEnabled: component->setEnabled(std::get<bool>(b.arg)); break;
      case Binding::Builtin::None:
        // Guarded, so an exception becomes an error line under the operation's name and the next
        // binding still runs. The guard also counts as a running hook, which keeps the component's
        // storage if the operation destroys its own object.
        component->engine().guarded(*component, b.operation->name.c_str(),
                                    [&] { b.operation->call(*component, b.arg); });
        break;
    }
  }
}

}  // namespace hd
