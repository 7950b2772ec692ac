/*
 * Turns JSON values into C++ field values and back, reporting a bad value through the ReadContext
 * with what was expected and what came. Numbers, rotations and colours are converted directly,
 * while enums and records are looked up in the TypeRegistry, and a record hands each value on to
 * its FieldInfo. References are split into id and type, resolved through the context and checked
 * before a pointer is given out. Readers return false once the problem is reported.
 */
#include "platform/scene/field_codec.h"

#include <cxxabi.h>

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fmt/format.h>
#include <limits>
#include <memory>

#include "platform/core/transform.h"
#include "platform/core/type_registry.h"

namespace hd {

namespace {
std::string describe(const nlohmann::json& j) {
  switch (j.type()) {
    case nlohmann::json::value_t::null: return "null";
    case nlohmann::json::value_t::boolean: return j.get<bool>() ? "true" : "false";
    case nlohmann::json::value_t::string: {
      std::string s = j.get<std::string>();
      // Cut so that one long value can't swamp the message.
      if (s.size() > 40) s = s.substr(0, 40) + "...";
      return fmt::format("the string \"{}\"", s);
    }
    case nlohmann::json::value_t::array: return "a list";
    case nlohmann::json::value_t::object: return "an object";
    // nlohmann has separate tags for signed, unsigned and floating-point numbers; they all end up
    // here.
    default: return "the number " + j.dump();
  }
}

std::string cppName(const std::type_info& t) {
  int status = 0;
  // __cxa_demangle returns malloc'd memory, so it must be released with free.
  std::unique_ptr<char, void (*)(void*)> s(abi::__cxa_demangle(t.name(), nullptr, nullptr, &status), std::free);
  std::string name = status == 0 && s ? s.get() : t.name();
  if (auto colon = name.rfind("::"); colon != std::string::npos) name = name.substr(colon + 2);
  return name;
}

// Splits "#id.rest" into id and rest; false (with the problem reported) when the text is no reference.
bool splitReference(const nlohmann::json& j, ReadContext& ctx, const char* expected, std::string& id, std::string& rest) {
  if (!j.is_string()) return wrongKind(ctx, expected, j);
  if (ctx.readingTemporary()) return ctx.fail("references can't be read through a property");
  // The callers look the id up with ctx.findObject only once this check has passed.
  if (!ctx.canResolve()) return ctx.fail("references can only be read while a scene is built");
  const std::string& text = j.get_ref<const std::string&>();
  if (text.size() < 2 || text[0] != '#')
    return ctx.fail(fmt::format("'{}' is not a reference: references are \"#id\", \"#id.Type\" or \"#id.transform\"", text));
  // The first dot ends the id: in "#car.RigidBody" it is at 4, so the id is the 3 characters from
  // 1, "car", and the rest is "RigidBody".
  size_t dot = text.find('.');
  id = text.substr(1, dot == std::string::npos ? std::string::npos : dot - 1);
  rest = dot == std::string::npos ? std::string() : text.substr(dot + 1);
  // Catches "#.RigidBody"; a lone "#" is already refused by the size test.
  if (id.empty()) return ctx.fail(fmt::format("'{}' has no id after '#'", text));
  return true;
}

// Looks up `id`; `text` is the whole reference and serves only the message. Null means that the
// failure has been reported, so callers just return false.
SceneObject* findTarget(ReadContext& ctx, const std::string& id, const std::string& text) {
  SceneObject* o = ctx.findObject(id);
  if (!o) ctx.fail(fmt::format("'{}' names no object: there is no id '{}' here", text, id));
  return o;
}
}  // namespace

bool wrongKind(ReadContext& ctx, const char* expected, const nlohmann::json& got) {
  return ctx.fail(fmt::format("expected {}, got {}", expected, describe(got)));
}

bool FieldCodec<int>::read(const nlohmann::json& j, int& v, ReadContext& ctx) {
  if (!j.is_number_integer()) return wrongKind(ctx, "an integer", j);
  constexpr int64_t lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
  // Unsigned values are compared as unsigned: 18446744073709551615 read as int64_t would typically
  // come out as -1 and pass for an int.
  bool fits = j.is_number_unsigned() ? j.get<uint64_t>() <= static_cast<uint64_t>(hi)
                                     : j.get<int64_t>() >= lo && j.get<int64_t>() <= hi;
  if (!fits) return ctx.fail(fmt::format("{} is out of range for an int (32 bits)", j.dump()));
  v = static_cast<int>(j.get<int64_t>());
  return true;
}

bool FieldCodec<float>::read(const nlohmann::json& j, float& v, ReadContext& ctx) {
  if (!j.is_number()) return wrongKind(ctx, "a number", j);
  double d = j.get<double>();
  // Tested before the cast, since converting a double beyond float's range is undefined. 1e39 is
  // refused, and the negated form refuses NaN as well.
  if (!(std::fabs(d) <= FLT_MAX)) return ctx.fail(fmt::format("{} is out of range for a float", j.dump()));
  v = static_cast<float>(d);
  return true;
}

bool FieldCodec<glm::quat>::read(const nlohmann::json& j, glm::quat& v, ReadContext& ctx) {
  glm::vec3 degrees{0.0f};
  if (!j.is_array() || j.size() != 3) return wrongKind(ctx, "Euler angles in degrees [x, y, z]", j);
  if (!detail::readFloats(j, &degrees.x, 3, ctx)) return false;
  v = eulerToQuat(degrees);
  return true;
}

nlohmann::json FieldCodec<glm::quat>::write(const glm::quat& v) {
  glm::vec3 degrees = quatToEuler(v) + glm::vec3(0.0f);  // -0 is written as 0
  return detail::floatsToJson(&degrees.x, 3);
}

bool FieldCodec<Color>::read(const nlohmann::json& j, Color& v, ReadContext& ctx) {
  if (j.is_string()) {
    const std::string& s = j.get_ref<const std::string&>();
    float channels[4] = {0, 0, 0, 1};
    bool ok = s.size() == 7 || s.size() == 9;
    ok = ok && s[0] == '#';
    // Each pass reads two digits, so i = 1, 3, 5, 7 fills channels 0 to 3. "#ff8000" gives 1,
    // 128/255 (about 0.502) and 0, and alpha keeps its 1.
    for (size_t i = 1; ok && i < s.size(); i += 2) {
      unsigned value = 0;
      auto [end, ec] = std::from_chars(s.data() + i, s.data() + i + 2, value, 16);
      // Both characters must be consumed: in "4g" from_chars stops after the 4 without an error,
      // and only the end pointer shows it.
      ok = ec == std::errc() && end == s.data() + i + 2;
      channels[i / 2] = static_cast<float>(value) / 255.0f;
    }
    if (!ok) return ctx.fail(fmt::format("'{}' is no colour: colour strings are \"#rrggbb\" or \"#rrggbbaa\"", s));
    v = {channels[0], channels[1], channels[2], channels[3]};
    return true;
  }
  if (!j.is_array() || (j.size() != 3 && j.size() != 4))
    return wrongKind(ctx, "a colour ([r, g, b], [r, g, b, a] or \"#rrggbb\")", j);
  float channels[4] = {0, 0, 0, 1};
  for (size_t i = 0; i < j.size(); ++i) {
    ReadContext::Scope at(ctx, i);
    if (!FieldCodec<float>::read(j[i], channels[i], ctx)) return false;
    if (channels[i] < 0.0f || channels[i] > 1.0f)
      return ctx.fail(fmt::format("colour channels are 0-1, got {}", j[i].dump()));
  }
  v = {channels[0], channels[1], channels[2], channels[3]};
  return true;
}

namespace detail {

// Names a type for messages. cppName is the last resort, so even an unregistered type gets a
// readable name.
std::string registeredName(const std::type_info& type) {
  if (type == typeid(Component)) return "Component";
  if (const TypeInfo* t = TypeRegistry::instance().find(type)) return t->name;
  if (const EnumInfo* e = TypeRegistry::instance().findEnum(type)) return e->name;
  return cppName(type);
}

nlohmann::json floatToJson(float v) {
  // JSON can't express NaN or infinity.
  if (!std::isfinite(v)) return nullptr;
  // The shortest text that reads back as the same float, so 0.1f dumps as 0.1, not 0.100000001.
  std::string text = fmt::format("{}", v);
  double d = 0;
  std::from_chars(text.data(), text.data() + text.size(), d);
  return d;
}

// `out` must have room for `count` floats in a row. Elements before a bad one are already stored
// when this fails, so a caller that must keep its old value reads into a temporary, as the
// quaternion codec does.
bool readFloats(const nlohmann::json& j, float* out, int count, ReadContext& ctx) {
  if (!j.is_array() || j.size() != static_cast<size_t>(count)) {
    std::string expected = fmt::format("a list of {} numbers", count);
    return wrongKind(ctx, expected.c_str(), j);
  }
  for (int i = 0; i < count; ++i) {
    ReadContext::Scope at(ctx, static_cast<size_t>(i));
    if (!FieldCodec<float>::read(j[static_cast<size_t>(i)], out[i], ctx)) return false;
  }
  return true;
}

nlohmann::json floatsToJson(const float* v, int count) {
  nlohmann::json out = nlohmann::json::array();
  for (int i = 0; i < count; ++i) out.push_back(floatToJson(v[i]));
  return out;
}

bool readEnum(const nlohmann::json& j, const std::type_info& type, int64_t& value, ReadContext& ctx) {
  const EnumInfo* info = TypeRegistry::instance().findEnum(type);
  if (!info) return ctx.fail(fmt::format("the enum type {} has no registered names", cppName(type)));
  if (!j.is_string()) {
    std::string expected = fmt::format("a {} name", info->name);
    return wrongKind(ctx, expected.c_str(), j);
  }
  const std::string& name = j.get_ref<const std::string&>();
  // Collected during the search, so that a failed one can list every valid name.
  std::string names;
  for (auto& [n, v] : info->values) {
    if (n == name) {
      value = v;
      return true;
    }
    names += (names.empty() ? "" : ", ") + n;
  }
  return ctx.fail(fmt::format("unknown {} '{}' (one of: {})", info->name, name, names));
}

// When several names share a value, the first in the registry's list is written; a value with no
// name is written as its number.
nlohmann::json writeEnum(const std::type_info& type, int64_t value) {
  if (const EnumInfo* info = TypeRegistry::instance().findEnum(type))
    for (auto& [n, v] : info->values)
      if (v == value) return n;
  return value;
}

// `record` must point to an object of exactly `type`, as void* hides any mismatch. Fields that the
// JSON leaves out keep their values, and those read before a failure stay changed.
bool readRecord(const std::type_info& type, void* record, const nlohmann::json& j, ReadContext& ctx) {
  const TypeInfo* info = TypeRegistry::instance().find(type);
  if (!info || info->isComponent) return ctx.fail(fmt::format("the record type {} is not registered", cppName(type)));
  if (!j.is_object()) {
    std::string expected = fmt::format("a {} (an object of its fields)", info->name);
    return wrongKind(ctx, expected.c_str(), j);
  }
  for (auto& [key, value] : j.items()) {
    ReadContext::Scope at(ctx, key);
    const FieldInfo* f = info->findField(key);
    if (!f) return ctx.fail(fmt::format("unknown field ({} has: {})", info->name, info->fieldNames()));
    if (!f->read(record, value, ctx)) return false;
  }
  return true;
}

// An unregistered type gives an empty object, not an error.
nlohmann::json writeRecord(const std::type_info& type, const void* record) {
  nlohmann::json out = nlohmann::json::object();
  if (const TypeInfo* info = TypeRegistry::instance().find(type))
    for (const FieldInfo* f : info->allFields()) out[f->name] = f->write(record);
  return out;
}

// True does not promise a target: JSON null is a valid empty reference and leaves it null. "#car"
// and "#car.transform" name the same object.
bool readObjectTarget(const nlohmann::json& j, ReadContext& ctx, SceneObject*& target) {
  target = nullptr;
  if (j.is_null()) return true;
  std::string id, rest;
  if (!splitReference(j, ctx, "an object reference (\"#id\")", id, rest)) return false;
  const std::string& text = j.get_ref<const std::string&>();
  if (!rest.empty() && rest != "transform")
    return ctx.fail(fmt::format("'{}' names a component; an object reference is \"#{}\" or \"#{}.transform\"", text, id, id));
  target = findTarget(ctx, id, text);
  return target != nullptr;
}

// Checks the type twice: the name in the text picks the component, then `isExpected` tests it
// against the field. For a Collider field, "#crate.BoxCollider" is accepted, while
// "#crate.RigidBody" is found on the object and then refused.
bool readComponentTarget(const nlohmann::json& j, ReadContext& ctx, const std::type_info& expected,
                         bool (*isExpected)(const Component&), Component*& target) {
  target = nullptr;
  if (j.is_null()) return true;
  std::string want = registeredName(expected);
  std::string kind = fmt::format("a reference to a {} (\"#id.{}\")", want, want);
  std::string id, rest;
  if (!splitReference(j, ctx, kind.c_str(), id, rest)) return false;
  const std::string& text = j.get_ref<const std::string&>();
  if (rest.empty() || rest == "transform")
    return ctx.fail(fmt::format("'{}' names an object; a reference to a {} is \"#{}.{}\"", text, want, id, want));
  // Checked before the object is looked up, so a misspelt type is reported first.
  const TypeInfo* type = TypeRegistry::instance().find(rest);
  if (!type) return ctx.fail(fmt::format("unknown type '{}' in '{}'", rest, text));
  if (!type->isComponent) return ctx.fail(fmt::format("'{}' in '{}' is a record type, not a component", rest, text));
  SceneObject* object = findTarget(ctx, id, text);
  if (!object) return false;
  Component* found = nullptr;
  // The first match in component order wins; a second one of the same type can't be reached by
  // reference.
  for (auto& c : object->components())
    if (type->isInstance(*c)) {
      found = c.get();
      break;
    }
  if (!found) return ctx.fail(fmt::format("'#{}' ({}) has no {} component", id, object->name(), rest));
  if (!isExpected(*found)) return ctx.fail(fmt::format("'{}' is a {}, not a {}", text, rest, want));
  target = found;
  return true;
}

// Null becomes JSON null, which readObjectTarget takes back as an empty reference.
nlohmann::json writeObject(const SceneObject* object) {
  if (!object) return nullptr;
  // Built with append: GCC 12 at -O3 misreports `"#" + string` as an overlapping copy (-Wrestrict).
  std::string text = "#";
  text += object->path();
  return text;
}

// Writes the "#", object, dot, type form that readComponentTarget splits, with the component's own
// type name even when the field holds a base type.
nlohmann::json writeComponent(const Component* component) {
  if (!component) return nullptr;
  std::string text = "#";
  text += component->object().path();
  text += '.';
  text += component->typeName();
  return text;
}

}  // namespace detail
}  // namespace hd
