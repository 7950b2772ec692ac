// An environment made of the given variables only, for code that takes its variables through an
// hd::EnvLookup (the data folder, the session log).
#pragma once

#include <map>
#include <optional>
#include <string>

#include "platform/services/data_dir.h"

namespace hd::test {

inline EnvLookup fakeEnv(std::map<std::string, std::string> vars) {
  return [vars = std::move(vars)](const char* name) -> std::optional<std::string> {
    auto it = vars.find(name);
    if (it == vars.end()) return std::nullopt;
    return it->second;
  };
}

}  // namespace hd::test
