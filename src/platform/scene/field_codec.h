// How field values convert between C++ and scene-file JSON. FieldCodec<V> is specialised per value
// type; `read` reports problems through the ReadContext, which knows the file, object path and field.
// `write` gives the JSON a state dump prints (references as "#path/of/object", or null when absent).
//
// Held by the format: bool, int (int32), float, string, glm::vec2/vec3, glm::quat (Euler degrees), Color, enums registered with
// TypeRegistry::addEnum, std::vector of any of these, records registered with TypeRegistry::addRecord,
// ObjectRef, Ref<T>, Event (event.h), and std::optional of a value type (null for "no value").
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/core/color.h"
#include "platform/scene/read_context.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"

namespace hd {

/// The names an enum type is written with in scene files (TypeRegistry::addEnum).
struct EnumInfo {
  std::string name;
  std::vector<std::pair<std::string, int64_t>> values;
};

/// Primary template: a field type the scene format cannot hold is a compile error.
template <class V, class Enable = void>
struct FieldCodec;

/// Reports a value of the wrong JSON kind ("expected a bool, got the string \"yes\"").
bool wrongKind(ReadContext& ctx, const char* expected, const nlohmann::json& got);

namespace detail {
/// The registered name of a type, or its C++ name without namespaces when it is not registered.
std::string registeredName(const std::type_info& type);
nlohmann::json floatToJson(float v);
bool readFloats(const nlohmann::json& j, float* out, int count, ReadContext& ctx);
nlohmann::json floatsToJson(const float* v, int count);
bool readEnum(const nlohmann::json& j, const std::type_info& type, int64_t& value, ReadContext& ctx);
nlohmann::json writeEnum(const std::type_info& type, int64_t value);
bool readRecord(const std::type_info& type, void* record, const nlohmann::json& j, ReadContext& ctx);
nlohmann::json writeRecord(const std::type_info& type, const void* record);
/// Reads "#id" or "#id.transform"; null leaves `target` null.
bool readObjectTarget(const nlohmann::json& j, ReadContext& ctx, SceneObject*& target);
/// Reads "#id.Type" where Type's component must pass `isExpected`; null leaves `target` null.
bool readComponentTarget(const nlohmann::json& j, ReadContext& ctx, const std::type_info& expected,
                         bool (*isExpected)(const Component&), Component*& target);
nlohmann::json writeObject(const SceneObject* object);
nlohmann::json writeComponent(const Component* component);

template <class V>
struct IsVector : std::false_type {};
template <class V, class A>
struct IsVector<std::vector<V, A>> : std::true_type {};
template <class V>
struct IsOptional : std::false_type {};
template <class V>
struct IsOptional<std::optional<V>> : std::true_type {};
template <class V>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {};
/// Class types with no codec of their own are records, looked up in the registry by C++ type.
template <class V>
constexpr bool isRecord = std::is_class_v<V> && std::is_default_constructible_v<V> && !IsVector<V>::value &&
                          !IsRef<V>::value && !IsOptional<V>::value;
}  // namespace detail

template <>
struct FieldCodec<bool> {
  static std::string typeName() { return "bool"; }
  static bool read(const nlohmann::json& j, bool& v, ReadContext& ctx) {
    if (!j.is_boolean()) return wrongKind(ctx, "a bool", j);
    v = j.get<bool>();
    return true;
  }
  static nlohmann::json write(bool v) { return v; }
};

/// Integral JSON numbers within int32 only; 1.0 is not an int.
template <>
struct FieldCodec<int> {
  static std::string typeName() { return "int"; }
  static bool read(const nlohmann::json& j, int& v, ReadContext& ctx);
  static nlohmann::json write(int v) { return v; }
};

/// Any JSON number that fits a float; written as the shortest decimal that reads back the same.
template <>
struct FieldCodec<float> {
  static std::string typeName() { return "float"; }
  static bool read(const nlohmann::json& j, float& v, ReadContext& ctx);
  static nlohmann::json write(float v) { return detail::floatToJson(v); }
};

template <>
struct FieldCodec<std::string> {
  static std::string typeName() { return "string"; }
  static bool read(const nlohmann::json& j, std::string& v, ReadContext& ctx) {
    if (!j.is_string()) return wrongKind(ctx, "a string", j);
    v = j.get<std::string>();
    return true;
  }
  static nlohmann::json write(const std::string& v) { return v; }
};

/// [x, y].
template <>
struct FieldCodec<glm::vec2> {
  static std::string typeName() { return "vec2"; }
  static bool read(const nlohmann::json& j, glm::vec2& v, ReadContext& ctx) { return detail::readFloats(j, &v.x, 2, ctx); }
  static nlohmann::json write(const glm::vec2& v) { return detail::floatsToJson(&v.x, 2); }
};

/// [x, y, z].
template <>
struct FieldCodec<glm::vec3> {
  static std::string typeName() { return "vec3"; }
  static bool read(const nlohmann::json& j, glm::vec3& v, ReadContext& ctx) { return detail::readFloats(j, &v.x, 3, ctx); }
  static nlohmann::json write(const glm::vec3& v) { return detail::floatsToJson(&v.x, 3); }
};

/// A rotation, written as Euler angles in degrees [x, y, z] (applied as Ry·Rx·Rz, transform.h) and held
/// as the quaternion they make. Written back as the angles quatToEuler reads off it.
template <>
struct FieldCodec<glm::quat> {
  static std::string typeName() { return "rotation"; }
  static bool read(const nlohmann::json& j, glm::quat& v, ReadContext& ctx);
  static nlohmann::json write(const glm::quat& v);
};

/// [r, g, b], [r, g, b, a] (channels 0-1), "#rrggbb" or "#rrggbbaa"; alpha defaults to 1.
template <>
struct FieldCodec<Color> {
  static std::string typeName() { return "color"; }
  static bool read(const nlohmann::json& j, Color& v, ReadContext& ctx);
  static nlohmann::json write(const Color& v) { return detail::floatsToJson(&v.r, 4); }
};

/// An enum by one of the names registered with TypeRegistry::addEnum.
template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
  static std::string typeName() { return detail::registeredName(typeid(E)); }
  static bool read(const nlohmann::json& j, E& v, ReadContext& ctx) {
    int64_t value = 0;
    if (!detail::readEnum(j, typeid(E), value, ctx)) return false;
    v = static_cast<E>(value);
    return true;
  }
  static nlohmann::json write(E v) { return detail::writeEnum(typeid(E), static_cast<int64_t>(v)); }
};

/// A JSON array; the list read replaces the default one.
template <class V>
struct FieldCodec<std::vector<V>> {
  static std::string typeName() { return "list<" + FieldCodec<V>::typeName() + ">"; }
  static bool read(const nlohmann::json& j, std::vector<V>& v, ReadContext& ctx) {
    if (!j.is_array()) return wrongKind(ctx, "a list", j);
    // Sized once before reading: references inside elements link to the elements' final storage.
    v.clear();
    v.resize(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
      ReadContext::Scope at(ctx, i);
      if constexpr (std::is_same_v<V, bool>) {
        bool b = false;
        if (!FieldCodec<bool>::read(j[i], b, ctx)) return false;
        v[i] = b;
      } else if (!FieldCodec<V>::read(j[i], v[i], ctx)) {
        return false;
      }
    }
    return true;
  }
  static nlohmann::json write(const std::vector<V>& v) {
    nlohmann::json out = nlohmann::json::array();
    for (size_t i = 0; i < v.size(); ++i) {
      if constexpr (std::is_same_v<V, bool>)
        out.push_back(FieldCodec<bool>::write(v[i]));
      else
        out.push_back(FieldCodec<V>::write(v[i]));
    }
    return out;
  }
};

/// A value that may be absent: null, or the value as V writes it. A null and an empty text differ.
template <class V>
struct FieldCodec<std::optional<V>> {
  static std::string typeName() { return "optional<" + FieldCodec<V>::typeName() + ">"; }
  static bool read(const nlohmann::json& j, std::optional<V>& v, ReadContext& ctx) {
    if (j.is_null()) {
      v.reset();
      return true;
    }
    V value{};
    if (!FieldCodec<V>::read(j, value, ctx)) return false;
    v = std::move(value);
    return true;
  }
  static nlohmann::json write(const std::optional<V>& v) { return v ? FieldCodec<V>::write(*v) : nlohmann::json(); }
};

/// A record registered with TypeRegistry::addRecord: a JSON object of its fields; fields left out keep
/// their defaults, unknown ones are errors.
template <class V>
struct FieldCodec<V, std::enable_if_t<detail::isRecord<V>>> {
  static std::string typeName() { return detail::registeredName(typeid(V)); }
  static bool read(const nlohmann::json& j, V& v, ReadContext& ctx) { return detail::readRecord(typeid(V), &v, j, ctx); }
  static nlohmann::json write(const V& v) { return detail::writeRecord(typeid(V), &v); }
};

/// "#id" or "#id.transform" (an object is reached with its transform), or null.
template <>
struct FieldCodec<ObjectRef> {
  static std::string typeName() { return "object"; }
  static bool read(const nlohmann::json& j, ObjectRef& v, ReadContext& ctx) {
    SceneObject* target = nullptr;
    if (!detail::readObjectTarget(j, ctx, target)) return false;
    v = ObjectRef();
    if (target) ctx.link([&v, target] { v = target->ref(); });
    return true;
  }
  static nlohmann::json write(const ObjectRef& v) { return detail::writeObject(v.get()); }
};

/// "#id.Type" where Type is T or derived from it, or null.
template <class T>
struct FieldCodec<Ref<T>> {
  static std::string typeName() { return "ref<" + detail::registeredName(typeid(T)) + ">"; }
  static bool read(const nlohmann::json& j, Ref<T>& v, ReadContext& ctx) {
    Component* target = nullptr;
    auto isT = [](const Component& c) {
      if constexpr (std::is_same_v<T, Component>)
        return true;
      else
        return dynamic_cast<const T*>(&c) != nullptr;
    };
    if (!detail::readComponentTarget(j, ctx, typeid(T), isT, target)) return false;
    v = Ref<T>();
    if (target) ctx.link([&v, target] { v = target->template ref<T>(); });
    return true;
  }
  static nlohmann::json write(const Ref<T>& v) { return detail::writeComponent(v.get()); }
};

}  // namespace hd
