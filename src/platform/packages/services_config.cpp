/*
 * Turns the services' JSON into a ServicesSettings. parseServicesSettings gives each section a
 * table of readers by key; SectionReader walks the JSON object, looks up each key it meets and
 * calls the reader, which checks the value and writes it into a local copy. Nested sections go
 * back through the same SectionReader, so they share one error string. Reading stops at the first
 * failure, and the caller's settings are assigned only once the whole document has passed.
 */
#include "platform/packages/services_config.h"

#include <fmt/format.h>

#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>

#include "platform/scene/settings_json.h"

namespace hd {
namespace {

using Json = nlohmann::json;

// What a reader of a nested section returns when that section has already written its own error.
const std::string kReported = "\x01";

// Reads one object of settings: each key of `readers` may be present; any other key is an error.
// A reader returns an empty string, what is wrong with the value, or kReported.
class SectionReader {
 public:
  using Reader = std::function<std::string(const Json&)>;
  // Keeps a view of the file name and a reference to the error string, so both must outlive the
  // reader.
  SectionReader(std::string_view file, std::string& error) : file_(file), error_(error) {}

  // The loop runs over the keys present in the JSON, not over the readers, so a setting left out
  // keeps the default its target already holds.
  bool read(const Json& j, const std::string& where, const std::map<std::string, Reader>& readers) {
    if (!j.is_object()) return fail(where, fmt::format("expected an object, got {}", j.type_name()));
    for (auto& [key, value] : j.items()) {
      // In section "ads" the key "seed" gives "ads.seed"; at the top level `where` is empty and
      // the key stands alone.
      const std::string path = where.empty() ? key : where + "." + key;
      auto reader = readers.find(key);
      if (reader == readers.end()) return fail(path, "not a known key");
      const std::string why = reader->second(value);
      // The nested read has already written its error with the longer path; calling fail here
      // would replace that with the marker.
      if (why == kReported) return false;
      if (!why.empty()) return fail(path, why);
    }
    return true;
  }
  bool fail(const std::string& where, const std::string& what) {
    error_ = where.empty() ? fmt::format("{}: {}", file_, what) : fmt::format("{}: {}: {}", file_, where, what);
    return false;
  }

 private:
  std::string_view file_;
  std::string& error_;
};

// The reader holds a reference to `out`, so it may run only while the settings it points into
// exist. Both bounds are allowed values.
SectionReader::Reader number(double& out, double low, double high) {
  return [&out, low, high](const Json& v) -> std::string {
    if (!v.is_number()) return fmt::format("expected a number, got {}", v.type_name());
    const double d = v.get<double>();
    // Negating the whole range test also refuses NaN, for which both comparisons are false.
    if (!(d >= low && d <= high)) return fmt::format("{} is outside {}..{}", d, low, high);
    out = d;
    return {};
  };
}

SectionReader::Reader flag(bool& out) {
  return [&out](const Json& v) -> std::string {
    if (!v.is_boolean()) return fmt::format("expected true or false, got {}", v.type_name());
    out = v.get<bool>();
    return {};
  };
}

SectionReader::Reader seed(uint64_t& out) {
  return [&out](const Json& v) -> std::string {
    // The JSON library stores -1 as signed and 2.0 as floating point, so both are refused here.
    if (!v.is_number_unsigned()) return "expected a whole number of 0 or more";
    out = v.get<uint64_t>();
    return {};
  };
}

SectionReader::Reader network(AdNetwork& out) {
  return [&out](const Json& v) -> std::string {
    // The type is tested first because get<std::string> throws on a value that is not a string.
    std::optional<AdNetwork> n = v.is_string() ? adNetworkNamed(v.get<std::string>()) : std::nullopt;
    if (!n) return "expected EngineAds, AudienceNetwork, AdMob or AppLovin";
    out = *n;
    return {};
  };
}

constexpr double kLongestSeconds = 3600;

}  // namespace

bool parseServicesSettings(std::string_view text, std::string_view fileName, ServicesSettings& out, std::string& error) {
  std::optional<Json> parsed = parseSettingsJson<Json>(text, fileName, error);
  if (!parsed) return false;
  ServicesSettings s;
  SectionReader r(fileName, error);
  AdsSettings& ads = s.ads;
  NativeBannerSettings& banner = s.nativeBanner;

  auto networks = [&](const Json& v) -> std::string {
    std::map<std::string, SectionReader::Reader> each;
    for (AdNetwork n : kAdNetworks) {
      AdNetworkSettings& settings = ads.networks[static_cast<size_t>(n)];
      // `n` is copied because the loop variable is gone by the time the reader runs; `settings`
      // refers to an element of the array in `s`, which is still there.
      each[std::string(adNetworkName(n))] = [&r, &settings, n](const Json& nv) -> std::string {
        const std::string where = "ads.networks." + std::string(adNetworkName(n));
        return r.read(nv, where,
                      {{"readyAtStart", flag(settings.readyAtStart)},
                       {"loadSeconds", number(settings.loadSeconds, 0, kLongestSeconds)},
                       {"fillRate", number(settings.fillRate, 0, 1)}})
                   ? std::string{}
                   : kReported;
      };
    }
    return r.read(v, "ads.networks", each) ? std::string{} : kReported;
  };
  auto adsSection = [&](const Json& v) -> std::string {
    return r.read(v, "ads",
                  {{"seed", seed(ads.seed)},
                   {"defaultBannerNetwork", network(ads.defaultBannerNetwork)},
                   {"interstitialCloseSeconds", number(ads.interstitialCloseSeconds, 0, kLongestSeconds)},
                   {"rewardedVideoSeconds", number(ads.rewardedVideoSeconds, 0, kLongestSeconds)},
                   {"networks", networks}})
               ? std::string{}
               : kReported;
  };
  auto bannerSection = [&](const Json& v) -> std::string {
    return r.read(v, "nativeBanner",
                  {{"seed", seed(banner.seed)},
                   {"loadSeconds", number(banner.loadSeconds, 0, kLongestSeconds)},
                   {"fillRate", number(banner.fillRate, 0, 1)}})
               ? std::string{}
               : kReported;
  };
  auto status = [&](const Json& v) -> std::string {
    std::optional<DependencyStatus> st = v.is_string() ? dependencyStatusNamed(v.get<std::string>()) : std::nullopt;
    if (!st) return "expected a dependency status such as Available or UnavailableUpdaterequired";
    s.dependencyStatus = *st;
    return {};
  };

  // The empty `where` makes top-level paths start at the key itself. Readers have written into `s`
  // up to the point of a failure, so `s` may be half filled when this returns false.
  const bool ok = r.read(*parsed, "",
                         {{"ads", adsSection},
                          {"nativeBanner", bannerSection},
                          {"dependencyStatus", status}});
  if (!ok) return false;
  out = s;
  return true;
}

bool loadServicesSettings(const std::filesystem::path& file, ServicesSettings& out, std::string& error) {
  std::optional<std::string> text = readSettingsFile(file.string(), error);
  // An unreadable file stops at the left side, which leaves the read error in place.
  return text && parseServicesSettings(*text, file.string(), out, error);
}

}  // namespace hd
