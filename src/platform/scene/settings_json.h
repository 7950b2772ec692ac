// Small JSON settings files from content/ (the application config, the audio clips, the animator
// controllers): read whole within a size cap and parsed with nlohmann's parser once the nesting has
// been checked, so that a damaged file is one message naming it instead of a crash or a silent default.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace hd {

class Log;

inline constexpr uintmax_t kMaxSettingsFileBytes = 1u << 20;
inline constexpr int kMaxSettingsNesting = 32;

/// The whole file, or nullopt with `error` set: "<path>: cannot be read" or
/// "<path>: larger than 1048576 bytes".
std::optional<std::string> readSettingsFile(const std::string& path, std::string& error);

/// Calls `load(path)` for each .json file directly in `directory`, in name order (a library's load
/// order), going on past a file that fails. False when the folder cannot be read (one error line) or
/// any `load` returned false.
bool loadJsonFolder(const std::string& directory, Log& log, const std::function<bool(const std::string& path)>& load);

/// `text` parsed as Json (nlohmann::json or nlohmann::ordered_json), or nullopt with `error` set:
/// "<where>: not valid JSON: <parser message>" or "<where>: nesting deeper than 32 levels at line L,
/// column C".
template <class Json>
std::optional<Json> parseSettingsJson(std::string_view text, std::string_view where, std::string& error);

}  // namespace hd
