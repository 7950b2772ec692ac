/*
 * Holds the registered types and answers lookups on them. `types_` owns each TypeInfo through its
 * own pointer, so the raw pointers in the name and type maps stay valid as the list grows.
 * Searches inside a type start with its own entries and climb the base chain, so a derived entry
 * hides a same-named one of its base.
 */
#include "platform/core/type_registry.h"

#include <fmt/format.h>

namespace hd {

bool detail::numbersWithin(const nlohmann::json& value, double min, double max, ReadContext& ctx) {
  auto within = [&](const nlohmann::json& n) {
    if (!n.is_number()) return true;  // the field's own reading reports a value of the wrong kind
    const double v = n.get<double>();
    if (v >= min && v <= max) return true;
    return ctx.fail(fmt::format("{} is outside {} to {}, what the engine can simulate", v, min, max));
  };
  if (!value.is_array()) return within(value);
  // Only direct elements are checked, and the first one out of range ends the loop, so one problem
  // is recorded per value.
  for (const nlohmann::json& n : value)
    if (!within(n)) return false;
  return true;
}

const FieldInfo* TypeInfo::findField(std::string_view n) const {
  for (const TypeInfo* t = this; t; t = t->base)
    for (auto& f : t->fields)
      if (f.name == n) return &f;
  return nullptr;
}

const OperationInfo* TypeInfo::findOperation(std::string_view n) const {
  for (const TypeInfo* t = this; t; t = t->base)
    for (auto& o : t->operations)
      if (o.name == n) return &o;
  return nullptr;
}

// A base field hidden by a same-named one is still listed, ahead of it. The pointers reach into
// the `fields` vectors and hold only until another field is added.
std::vector<const FieldInfo*> TypeInfo::allFields() const {
  std::vector<const FieldInfo*> out = base ? base->allFields() : std::vector<const FieldInfo*>{};
  for (auto& f : fields) out.push_back(&f);
  return out;
}

std::string TypeInfo::fieldNames() const {
  std::string out;
  for (const FieldInfo* f : allFields()) out += (out.empty() ? "" : ", ") + f->name;
  return out.empty() ? "no fields" : out;
}

std::vector<const TypeInfo*> TypeRegistry::all() const {
  std::vector<const TypeInfo*> out;
  for (auto& t : types_) out.push_back(t.get());
  return out;
}

TypeRegistry& TypeRegistry::instance() {
  static TypeRegistry registry;
  return registry;
}

TypeInfo& TypeRegistry::addInfo(std::string name, const std::type_info& type) {
  // A type registered again keeps its first name; the new `name` is ignored.
  if (auto it = byType_.find(type); it != byType_.end()) return *it->second;
  auto info = std::make_unique<TypeInfo>();
  info->name = std::move(name);
  info->type = type;
  TypeInfo* raw = info.get();
  types_.push_back(std::move(info));
  // If two types share a name, the later one is found by it.
  byName_[raw->name] = raw;
  byType_.emplace(type, raw);
  return *raw;
}

const TypeInfo* TypeRegistry::find(std::string_view name) const {
  auto it = byName_.find(std::string(name));
  return it == byName_.end() ? nullptr : it->second;
}

const EnumInfo* TypeRegistry::findEnum(const std::type_info& type) const {
  auto it = enums_.find(std::type_index(type));
  return it == enums_.end() ? nullptr : &it->second;
}

// Comparing addresses is enough, as addInfo makes one TypeInfo per C++ type.
bool inheritsFrom(const TypeInfo& type, const TypeInfo& base) {
  for (const TypeInfo* t = &type; t; t = t->base)
    if (t == &base) return true;
  return false;
}

const TypeInfo* TypeRegistry::find(const std::type_info& type) const {
  auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : it->second;
}

}  // namespace hd
