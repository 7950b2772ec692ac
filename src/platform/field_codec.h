// How field values convert between C++ and scene-file JSON. FieldCodec<V> is specialised per value
// type; `read` reports problems through the ReadContext, which knows the file, object path and field.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace hd {

class ReadContext;

/// Primary template: a field type the scene format cannot hold is a compile error.
template <class V, class Enable = void>
struct FieldCodec;

/// Reports a value of the wrong JSON kind ("expected a bool, got a string").
bool wrongKind(ReadContext& ctx, const char* expected, const nlohmann::json& got);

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

template <>
struct FieldCodec<int> {
  static std::string typeName() { return "int"; }
  static bool read(const nlohmann::json& j, int& v, ReadContext& ctx);
  static nlohmann::json write(int v) { return v; }
};

template <>
struct FieldCodec<float> {
  static std::string typeName() { return "float"; }
  static bool read(const nlohmann::json& j, float& v, ReadContext& ctx) {
    if (!j.is_number()) return wrongKind(ctx, "a number", j);
    v = j.get<float>();
    return true;
  }
  static nlohmann::json write(float v) { return v; }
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

}  // namespace hd
