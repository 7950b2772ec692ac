/*
 * Converts statuses to names and back through one table indexed by the enum's value.
 */
#include "platform/packages/dependency_status.h"

#include <array>

namespace hd {
namespace {
// Must keep the enum's order and length, since both lookups cast between index and status.
constexpr std::array<std::string_view, 8> kNames{
    "Available",         "UnavailableDisabled",       "UnavailableInvalid",  "UnavailableMissing",
    "UnavailablePermission", "UnavailableUpdaterequired", "UnavailableUpdating", "UnavailableOther"};
}  // namespace

std::string_view dependencyStatusName(DependencyStatus status) { return kNames[static_cast<size_t>(status)]; }

std::optional<DependencyStatus> dependencyStatusNamed(std::string_view name) {
  for (size_t i = 0; i < kNames.size(); ++i)
    if (kNames[i] == name) return static_cast<DependencyStatus>(i);
  // Matching is exact, so "available" ends here.
  return std::nullopt;
}

}  // namespace hd
