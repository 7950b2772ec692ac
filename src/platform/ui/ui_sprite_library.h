// The UI's sprites by name, each a small vector recipe instead of an image file (the renderer draws
// them), filled from content/ui/sprites.json:
//   {"sprites": [{"name": "ui/go", "kind": "Panel", "fill": "#4cc47f", "fillBottom": "#2e9a5c",
//                 "radius": 0.3, "border": "#1f6e40", "borderWidth": 0.04, "icon": "Play"}, ...]}
// Lengths are fractions of the shorter side of the rectangle the sprite is drawn in, so a sprite fits
// any Rect. The fields and their defaults are listed in docs/render.md ("Sprites").
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/color.h"

namespace hd {

/// The body of a sprite: a rounded rectangle filling the rect, the largest circle in it, or a
/// five-pointed star in it.
enum class SpriteKind { Panel, Circle, Star };

/// A simple glyph drawn over the body, in white unless the recipe says otherwise.
enum class SpriteIcon {
  None,
  Play,      // a triangle pointing right
  Pause,     // two bars
  House,     // a roof over a square with a door
  Retry,     // a circular arrow
  Forward,   // an arrow pointing right
  Check,     // a tick
  Info,      // an "i"
  CarDoor,   // a car's side door with its window and handle
  Heart,
  Film,      // a strip of film with its holes
  Clock,     // a dial with two hands
  Star,
  Dot,       // a filled circle (a stick's knob)
  Lock,      // a padlock
  Speaker,   // a loudspeaker sending out two waves
  Note,      // two joined quavers
  Slash,     // a diagonal bar from top left to bottom right, drawn over another sprite as an "off" mark
  Cross,     // an X
  Grid,      // four squares
  Shield,    // a shield with a tick cut out
  Power,     // a power symbol: a broken ring with a bar
  Back,      // an arrow pointing left
  Down,      // an arrow pointing down (over a goal in the world)
};

/// Where the icon sits: the middle of the rect, or a square at its left end (room for a label).
enum class SpriteIconPlace { Center, Left };

struct SpriteRecipe {
  std::string name;
  SpriteKind kind = SpriteKind::Panel;
  /// The body's colour, at the top when `fillBottom` is set (a vertical gradient).
  Color fill;
  std::optional<Color> fillBottom;
  /// Panel only: the corner radius, 0-0.5.
  float radius = 0.2f;
  std::optional<Color> border;
  /// 0-0.5; only drawn with a border colour.
  float borderWidth = 0.04f;
  SpriteIcon icon = SpriteIcon::None;
  Color iconColor;
  /// The icon's size, 0-1.
  float iconSize = 0.55f;
  SpriteIconPlace iconPlace = SpriteIconPlace::Center;
};

/// One problem in a sprite file: the field ("sprites[2].fill", or "" for the whole file) and what.
struct SpriteFileProblem {
  std::string field;
  std::string message;
};

class SpriteLibrary {
 public:
  /// The file's place under a content folder.
  static constexpr const char* kContentPath = "ui/sprites.json";

  /// The sprite named `name`, or null.
  const SpriteRecipe* find(std::string_view name) const;
  size_t size() const { return byName_.size(); }

  /// Reads a sprite file. Bad entries are left out (each one problem) and the rest load.
  std::vector<SpriteFileProblem> loadFile(const std::string& path);
  /// The same for file contents already read; `where` names them in problems about the whole file.
  std::vector<SpriteFileProblem> loadText(std::string_view text, std::string_view where);

 private:
  std::unordered_map<std::string, SpriteRecipe> byName_;
};

/// "WHERE: FIELD: message", or "WHERE: message" for the whole file.
std::string spriteProblemText(std::string_view where, const SpriteFileProblem& problem);

}  // namespace hd
