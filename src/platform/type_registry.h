// The one registry of component types: name, factory, hooks overridden. Scene files, the validator,
// state dumps and scenario scripts all read types through it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/scene_object.h"

namespace hd {

struct TypeInfo {
  std::string name;
  std::type_index type = typeid(void);
  uint32_t hookBits = 0;
  std::function<std::unique_ptr<Component>()> make;
};

class TypeRegistry {
 public:
  /// The process's registry; types are registered once at start-up, before any engine runs.
  static TypeRegistry& instance();

  template <class T>
  TypeInfo& add(std::string name) {
    TypeInfo& info = addInfo(std::move(name), typeid(T));
    info.hookBits = detail::hookBitsOf<T>();
    info.make = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
    return info;
  }
  const TypeInfo* find(std::string_view name) const;
  const TypeInfo* find(const std::type_info& type) const;

 private:
  TypeInfo& addInfo(std::string name, const std::type_info& type);
  std::vector<std::unique_ptr<TypeInfo>> types_;
  std::unordered_map<std::string, TypeInfo*> byName_;
  std::unordered_map<std::type_index, TypeInfo*> byType_;
};

}  // namespace hd
