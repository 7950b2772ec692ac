// The eight results of the services dependency check, in their order, and their names.
#pragma once

#include <optional>
#include <string_view>

namespace hd {

enum class DependencyStatus {
  Available,
  UnavailableDisabled,
  UnavailableInvalid,
  UnavailableMissing,
  UnavailablePermission,
  UnavailableUpdaterequired,
  UnavailableUpdating,
  UnavailableOther,
};

/// "Available", "UnavailableDisabled", ... as error lines, config files and scripts write them.
std::string_view dependencyStatusName(DependencyStatus status);
std::optional<DependencyStatus> dependencyStatusNamed(std::string_view name);

}  // namespace hd
