/*
 * Turns a JSON list of sprite recipes into a table looked up by name. A file that cannot be read
 * or parsed, or has the wrong outer shape, ends the load with a single problem. Otherwise each
 * entry is read into a fresh recipe through a reader that remembers the first thing wrong with it;
 * good entries go into the table, bad ones are reported and skipped. Entries add up over several
 * loads, so a name must be unique across all of them.
 */
#include "platform/ui/ui_sprite_library.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <nlohmann/json.hpp>

#include "platform/scene/field_codec.h"
#include "platform/scene/read_context.h"
#include "platform/scene/settings_json.h"

namespace hd {
namespace {

template <class E>
struct Named {
  const char* name;
  E value;
};

constexpr std::array<Named<SpriteKind>, 3> kKinds{{
    {"Panel", SpriteKind::Panel}, {"Circle", SpriteKind::Circle}, {"Star", SpriteKind::Star}}};

// The count must match the rows: a larger one would leave rows with a null name, which the
// comparison in named() cannot take.
constexpr std::array<Named<SpriteIcon>, 24> kIcons{{{"None", SpriteIcon::None},
                                                    {"Play", SpriteIcon::Play},
                                                    {"Pause", SpriteIcon::Pause},
                                                    {"House", SpriteIcon::House},
                                                    {"Retry", SpriteIcon::Retry},
                                                    {"Forward", SpriteIcon::Forward},
                                                    {"Check", SpriteIcon::Check},
                                                    {"Info", SpriteIcon::Info},
                                                    {"CarDoor", SpriteIcon::CarDoor},
                                                    {"Heart", SpriteIcon::Heart},
                                                    {"Film", SpriteIcon::Film},
                                                    {"Clock", SpriteIcon::Clock},
                                                    {"Star", SpriteIcon::Star},
                                                    {"Dot", SpriteIcon::Dot},
                                                    {"Lock", SpriteIcon::Lock},
                                                    {"Speaker", SpriteIcon::Speaker},
                                                    {"Note", SpriteIcon::Note},
                                                    {"Slash", SpriteIcon::Slash},
                                                    {"Cross", SpriteIcon::Cross},
                                                    {"Grid", SpriteIcon::Grid},
                                                    {"Shield", SpriteIcon::Shield},
                                                    {"Power", SpriteIcon::Power},
                                                    {"Back", SpriteIcon::Back},
                                                    {"Down", SpriteIcon::Down}}};

constexpr std::array<Named<SpriteIconPlace>, 2> kPlaces{{{"Center", SpriteIconPlace::Center},
                                                         {"Left", SpriteIconPlace::Left}}};

// Any key not listed here is a problem, so a new field has to be added here as well as read in
// loadText().
constexpr std::array<const char*, 11> kFields{"name",   "kind",        "fill", "fillBottom", "radius",   "border",
                                              "borderWidth", "icon", "iconColor", "iconSize", "iconPlace"};

template <class E, size_t N>
std::string namesOf(const std::array<Named<E>, N>& table) {
  std::string out;
  for (const Named<E>& n : table) out += fmt::format("{}\"{}\"", out.empty() ? "" : ", ", n.name);
  return out;
}

// Reads one entry's fields into `recipe`; the first problem is returned, and the entry is then left out.
class EntryReader {
 public:
  // The entry is held by reference and must outlive the reader. The prefix, such as "sprites[2]",
  // goes before the field's name in a problem: "sprites[2].fill".
  EntryReader(const nlohmann::json& entry, std::string prefix) : entry_(entry), prefix_(std::move(prefix)) {}

  std::optional<SpriteFileProblem> problem;

  // Later calls change nothing, so the order of the checks in loadText() decides which problem is
  // reported.
  void fail(std::string_view field, std::string message) {
    if (!problem) problem = SpriteFileProblem{fmt::format("{}.{}", prefix_, field), std::move(message)};
  }
  const nlohmann::json* get(const char* field) const {
    auto it = entry_.find(field);
    return it == entry_.end() ? nullptr : &*it;
  }

  // An absent field leaves `out` as it was, so the recipe's default stands; the other readers
  // below do the same.
  void color(const char* field, Color& out) {
    const nlohmann::json* j = get(field);
    if (!j) return;
    ReadContext ctx;
    if (!FieldCodec<Color>::read(*j, out, ctx)) fail(field, ctx.error());
  }
  // Tests for the field first, so that an absent one stays unset instead of becoming a default
  // colour. After a failed read `out` is set all the same, but the entry is then left out.
  void color(const char* field, std::optional<Color>& out) {
    if (!get(field)) return;
    Color c;
    color(field, c);
    out = c;
  }
  void fraction(const char* field, float max, float& out) {
    const nlohmann::json* j = get(field);
    if (!j) return;
    // Both ends are allowed: with a maximum of 0.5, 0.5 passes and 0.6 is refused. The type is
    // tested first because get<double>() throws on a string.
    if (!j->is_number() || !(j->get<double>() >= 0 && j->get<double>() <= max)) {
      fail(field, fmt::format("expected a number from 0 to {}, got {}", max, j->dump()));
      return;
    }
    out = j->get<float>();
  }
  template <class E, size_t N>
  void named(const char* field, const std::array<Named<E>, N>& table, E& out) {
    const nlohmann::json* j = get(field);
    if (!j) return;
    // The match is exact, so "panel" is not "Panel". A value that is not a string ends at the same
    // message as an unknown name.
    if (j->is_string())
      for (const Named<E>& n : table)
        if (j->get_ref<const std::string&>() == n.name) {
          out = n.value;
          return;
        }
    fail(field, fmt::format("expected one of {}, got {}", namesOf(table), j->dump()));
  }

 private:
  const nlohmann::json& entry_;
  std::string prefix_;
};

// The settings reader's messages start with the file's name, which problems carry apart.
SpriteFileProblem wholeFile(std::string_view where, const std::string& error) {
  // For a file "a.json", the error "a.json: bad" becomes "bad"; spriteProblemText() puts the name
  // back in front. An error without the prefix is kept whole.
  const std::string prefix = fmt::format("{}: ", where);
  return {"", error.starts_with(prefix) ? error.substr(prefix.size()) : error};
}

}  // namespace

// The pointer stays valid through later loads: an unordered_map does not move its elements when it
// grows, and nothing here removes one.
const SpriteRecipe* SpriteLibrary::find(std::string_view name) const {
  auto it = byName_.find(std::string(name));
  return it == byName_.end() ? nullptr : &it->second;
}

std::vector<SpriteFileProblem> SpriteLibrary::loadFile(const std::string& path) {
  std::string error;
  std::optional<std::string> text = readSettingsFile(path, error);
  if (!text) return {wholeFile(path, error)};
  return loadText(*text, path);
}

std::vector<SpriteFileProblem> SpriteLibrary::loadText(std::string_view text, std::string_view where) {
  std::string error;
  std::optional<nlohmann::json> parsed = parseSettingsJson<nlohmann::json>(text, where, error);
  if (!parsed) return {wholeFile(where, error)};
  const nlohmann::json& doc = *parsed;
  // contains() has to come before the lookup, since [] on a const object requires the key to
  // exist.
  if (!doc.is_object() || !doc.contains("sprites") || !doc["sprites"].is_array())
    return {{"", "expected an object with a \"sprites\" list"}};
  std::vector<SpriteFileProblem> problems;
  const nlohmann::json& list = doc["sprites"];
  for (size_t i = 0; i < list.size(); ++i) {
    const nlohmann::json& entry = list[i];
    const std::string at = fmt::format("sprites[{}]", i);
    if (!entry.is_object()) {
      problems.push_back({at, "expected an object with \"name\", \"kind\" and \"fill\""});
      continue;
    }
    EntryReader read(entry, at);
    // Runs before the required fields are checked, so a misspelt "naem" is reported as an unknown
    // field and not as a missing name.
    for (auto& [key, value] : entry.items())
      if (std::find_if(kFields.begin(), kFields.end(), [&name = key](const char* f) { return name == f; }) == kFields.end())
        read.fail(key, "unknown field");
    SpriteRecipe recipe;
    const nlohmann::json* name = read.get("name");
    if (!name || !name->is_string() || name->get_ref<const std::string&>().empty())
      read.fail("name", "expected a non-empty string");
    else
      recipe.name = name->get<std::string>();
    // The readers pass over an absent field in silence, so the required "kind" and "fill" each
    // need a test of their own.
    if (!read.get("kind")) read.fail("kind", "missing: one of " + namesOf(kKinds));
    read.named("kind", kKinds, recipe.kind);
    if (!read.get("fill")) read.fail("fill", "missing: the body's colour");
    read.color("fill", recipe.fill);
    read.color("fillBottom", recipe.fillBottom);
    read.fraction("radius", 0.5f, recipe.radius);
    read.color("border", recipe.border);
    read.fraction("borderWidth", 0.5f, recipe.borderWidth);
    read.named("icon", kIcons, recipe.icon);
    read.color("iconColor", recipe.iconColor);
    read.fraction("iconSize", 1.0f, recipe.iconSize);
    read.named("iconPlace", kPlaces, recipe.iconPlace);
    // Looked up only when nothing else is wrong, so the name is known to be a real one. It catches
    // repeats within this file as well as names from earlier loads; the first sprite keeps the
    // name.
    if (!read.problem && byName_.contains(recipe.name))
      read.fail("name", fmt::format("a sprite named '{}' is already loaded", recipe.name));
    if (read.problem) {
      problems.push_back(std::move(*read.problem));
      continue;
    }
    // The map's pair builds its key before its value, so the name is copied before the recipe is
    // moved from.
    byName_.emplace(recipe.name, std::move(recipe));
  }
  // Empty when every entry was loaded; otherwise one problem per skipped entry, in file order.
  return problems;
}

std::string spriteProblemText(std::string_view where, const SpriteFileProblem& problem) {
  if (problem.field.empty()) return fmt::format("{}: {}", where, problem.message);
  return fmt::format("{}: {}: {}", where, problem.field, problem.message);
}

}  // namespace hd
