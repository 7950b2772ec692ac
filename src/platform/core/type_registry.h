// The one registry of component types and plain record types: name, factory, hooks overridden,
// fields (name, type, default) and bindable operations (name, argument type). Scene files, the
// validator, state dumps and scenario scripts all read types through it.
//
//   TypeRegistry::instance().add<Button>("Button")
//       .field("interactable", &Button::interactable)
//       .field("onClick", &Button::onClick)
//       .operation("Press", &Button::press);
#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <variant>
#include <vector>

#include "platform/scene/field_codec.h"
#include "platform/core/scene_object.h"

namespace hd {

/// The argument a bound operation takes.
enum class ArgKind { None, Int, Float, String, Bool };
using ArgValue = std::variant<std::monostate, int, float, std::string, bool>;

/// What a field's value names, for the checks that look names up. A SpriteName field (a string, or a
/// list of strings) names sprites of the UI's sprite library: the validator checks every name it
/// holds against the content folder's library.
enum class FieldRole { Value, SpriteName };

/// A field of a component or record type. `read` and `write` take the instance's address: for a
/// component type its Component* (whatever the type's place in its class hierarchy), for a record the
/// record's own address.
struct FieldInfo {
  std::string name;
  std::string typeName;  // "bool", "int", "float", "string", "vec3", "ref<Image>", "list<LevelTask>", ...
  std::function<bool(void* instance, const nlohmann::json& value, ReadContext& ctx)> read;
  std::function<nlohmann::json(const void* instance)> write;
  nlohmann::json defaultValue;  // written from a default-constructed instance
  FieldRole role = FieldRole::Value;
};

/// An operation scene bindings may call.
struct OperationInfo {
  std::string name;
  ArgKind arg = ArgKind::None;
  std::function<void(Component&, const ArgValue&)> call;
};

struct TypeInfo {
  std::string name;
  std::type_index type = typeid(void);
  bool isComponent = true;
  uint32_t hookBits = 0;
  std::function<std::unique_ptr<Component>()> make;  // components only
  /// True when `c` is of this type or derived from it.
  std::function<bool(const Component&)> isInstance;
  std::vector<FieldInfo> fields;
  std::vector<OperationInfo> operations;
  /// What a component is doing now that no field holds (a source's playing clip, an animator's
  /// parameters), for state dumps; null for most types.
  std::function<nlohmann::json(const Component&)> live;
  const TypeInfo* base = nullptr;  // fields and operations of the base apply too

  const FieldInfo* findField(std::string_view name) const;
  const OperationInfo* findOperation(std::string_view name) const;
  /// Own fields after the base's, in registration order.
  std::vector<const FieldInfo*> allFields() const;
  /// The names of allFields(), comma-separated, for messages ("no fields" when there are none).
  std::string fieldNames() const;
};

namespace detail {
/// True when every number of `value` (a number, or the numbers of an array) lies in [min, max];
/// otherwise records the problem in `ctx` and returns false.
bool numbersWithin(const nlohmann::json& value, double min, double max, ReadContext& ctx);

template <class Fn>
struct OperationTraits;
template <class T>
struct OperationTraits<void (T::*)()> {
  static constexpr ArgKind kind = ArgKind::None;
};
template <class T, class A>
struct OperationTraits<void (T::*)(A)> {
  using Arg = std::remove_cvref_t<A>;
  static constexpr ArgKind kind = std::is_same_v<Arg, bool>          ? ArgKind::Bool
                                  : std::is_same_v<Arg, int>         ? ArgKind::Int
                                  : std::is_same_v<Arg, float>       ? ArgKind::Float
                                  : std::is_same_v<Arg, std::string> ? ArgKind::String
                                                                     : ArgKind::None;
  static_assert(kind != ArgKind::None, "bindable operations take no argument, or one bool, int, float or string");
};
}  // namespace detail

/// Fills in a TypeInfo for T.
template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  /// A field stored in `member`; `role` says what its value names (FieldRole::SpriteName:
  ///   .field("icon", &HudMarker::icon, FieldRole::SpriteName)).
  template <class V>
  TypeBuilder& field(std::string name, V T::*member, FieldRole role = FieldRole::Value) {
    FieldInfo f;
    f.name = std::move(name);
    f.typeName = FieldCodec<V>::typeName();
    f.role = role;
    f.read = [member](void* obj, const nlohmann::json& j, ReadContext& ctx) {
      return FieldCodec<V>::read(j, self(obj)->*member, ctx);
    };
    f.write = [member](const void* obj) { return FieldCodec<V>::write(self(obj)->*member); };
    if constexpr (std::is_default_constructible_v<T>) {
      T defaults{};
      f.defaultValue = FieldCodec<V>::write(defaults.*member);
    }
    lastField_ = put(info_.fields, std::move(f));
    return *this;
  }

  /// Bounds the field just added: every number of its value (a number, or each of a vector's)
  /// must lie in [min, max], the range the engine can simulate or draw; a value outside it is a load
  /// error and a validator problem naming file, object and field.
  ///   .field("mass", &RigidBody::mass).range(0, 1e5)
  TypeBuilder& range(double min, double max) {
    FieldInfo& f = info_.fields[lastField_];
    f.read = [read = std::move(f.read), min, max](void* obj, const nlohmann::json& j, ReadContext& ctx) {
      return detail::numbersWithin(j, min, max, ctx) && read(obj, j, ctx);
    };
    return *this;
  }

  /// A field read and written through accessors (for values stored in another form).
  template <class V>
  TypeBuilder& property(std::string name, V (*get)(const T&), void (*set)(T&, const V&)) {
    FieldInfo f;
    f.name = std::move(name);
    f.typeName = FieldCodec<V>::typeName();
    f.read = [set](void* obj, const nlohmann::json& j, ReadContext& ctx) {
      V v{};
      ReadContext::Temporary temporary(ctx);
      if (!FieldCodec<V>::read(j, v, ctx)) return false;
      set(*self(obj), v);
      return true;
    };
    f.write = [get](const void* obj) { return FieldCodec<V>::write(get(*self(obj))); };
    if constexpr (std::is_default_constructible_v<T>) {
      T defaults{};
      f.defaultValue = FieldCodec<V>::write(get(defaults));
    }
    lastField_ = put(info_.fields, std::move(f));
    return *this;
  }

  template <class Fn>
  TypeBuilder& operation(std::string name, Fn T::*fn) {
    using Traits = detail::OperationTraits<Fn T::*>;
    OperationInfo op;
    op.name = std::move(name);
    op.arg = Traits::kind;
    op.call = [fn](Component& c, const ArgValue& a) {
      T& self = static_cast<T&>(c);
      if constexpr (Traits::kind == ArgKind::None)
        (self.*fn)();
      else
        (self.*fn)(std::get<typename Traits::Arg>(a));
    };
    put(info_.operations, std::move(op));
    return *this;
  }

  /// The state dump's "live" entry of a T: `fn(const T&)` returns a JSON object.
  template <class Fn>
  TypeBuilder& live(Fn fn) {
    static_assert(std::is_base_of_v<Component, T>, "only components have live state");
    info_.live = [fn](const Component& c) -> nlohmann::json { return fn(static_cast<const T&>(c)); };
    return *this;
  }

  TypeInfo& info() { return info_; }

 private:
  // Component types are handed over as Component*; the cast through it keeps base offsets right.
  static T* self(void* obj) {
    if constexpr (std::is_base_of_v<Component, T>)
      return static_cast<T*>(static_cast<Component*>(obj));
    else
      return static_cast<T*>(obj);
  }
  static const T* self(const void* obj) { return self(const_cast<void*>(obj)); }
  // Registering a type again replaces same-named entries instead of listing them twice.
  template <class Entry>
  static size_t put(std::vector<Entry>& list, Entry e) {
    for (size_t i = 0; i < list.size(); ++i)
      if (list[i].name == e.name) {
        list[i] = std::move(e);
        return i;
      }
    list.push_back(std::move(e));
    return list.size() - 1;
  }

  TypeInfo& info_;
  size_t lastField_ = 0;
};

class TypeRegistry {
 public:
  /// The process's registry; types are registered once at start-up, before any engine runs.
  static TypeRegistry& instance();

  /// Registers component type T (deriving from Base, whose registration must come first).
  template <class T, class Base = Component>
  TypeBuilder<T> add(std::string name) {
    TypeInfo& info = addInfo(std::move(name), typeid(T));
    info.isComponent = true;
    info.hookBits = detail::hookBitsOf<T>();
    if constexpr (!std::is_abstract_v<T>)
      info.make = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
    info.isInstance = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
    if constexpr (!std::is_same_v<Base, Component>) info.base = find(typeid(Base));
    return TypeBuilder<T>(info);
  }
  /// Registers a plain record type (a value inside components, such as a level task).
  template <class T>
  TypeBuilder<T> addRecord(std::string name) {
    TypeInfo& info = addInfo(std::move(name), typeid(T));
    info.isComponent = false;
    return TypeBuilder<T>(info);
  }

  /// Registers the names enum E is written with in scene files, before the types whose fields use it:
  ///   addEnum<Direction>("Direction", {{"Left", Direction::Left}, {"Right", Direction::Right}});
  template <class E>
  void addEnum(std::string name, std::initializer_list<std::pair<const char*, E>> values) {
    static_assert(std::is_enum_v<E>);
    EnumInfo info{std::move(name), {}};
    for (auto& [n, v] : values) info.values.emplace_back(n, static_cast<int64_t>(v));
    enums_[std::type_index(typeid(E))] = std::move(info);
  }

  const TypeInfo* find(std::string_view name) const;
  const TypeInfo* find(const std::type_info& type) const;
  const EnumInfo* findEnum(const std::type_info& type) const;
  /// Every registered type, in registration order.
  std::vector<const TypeInfo*> all() const;

 private:
  TypeInfo& addInfo(std::string name, const std::type_info& type);
  std::vector<std::unique_ptr<TypeInfo>> types_;
  std::unordered_map<std::string, TypeInfo*> byName_;
  std::unordered_map<std::type_index, TypeInfo*> byType_;
  std::unordered_map<std::type_index, EnumInfo> enums_;
};

/// True when `type` is `base` or registered as derived from it.
bool inheritsFrom(const TypeInfo& type, const TypeInfo& base);

}  // namespace hd
