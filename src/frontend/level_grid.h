// The menu's grid of level buttons, one per level of the gameplay scene: on creation it counts the
// levels that scene's GameManager lists, makes a button for each under its container (the open look
// with the level's number, the locked look that offers the unlock video) and hands them to the menu's
// handler as its LevelButtons. Adding a level to the gameplay scene so needs no edit of the menu. It
// belongs on an object that is active when the menu loads (the handler's), so the buttons are there
// before the handler's first frame refreshes them, even while their screen is hidden.
#pragma once

#include <glm/vec2.hpp>
#include <string>

#include "platform/core/color.h"
#include "platform/core/component.h"

namespace game {

class MainmenuHandler;

class LevelGrid : public hd::Component {
 public:
  /// The handler whose LevelButtons the grid makes; its buttons call its SelectedLevel and
  /// WatchVideoPanelPopUp.
  hd::Ref<MainmenuHandler> handler;
  /// The object the buttons are made under (the level screen's grid area, with a Rect).
  hd::ObjectRef container;
  /// The scene whose GameManager's Gamelevels give the number of buttons.
  std::string levelScene = "Gameplay";
  /// Buttons per row; rows are centred, the last one too.
  int columns = 5;
  /// A button's size and the gaps between buttons, in UI units.
  glm::vec2 cellSize{150.0f, 150.0f};
  glm::vec2 spacing{36.0f, 36.0f};
  /// The locked look's sprite (drawn over the button, and pressed to offer the video).
  std::string lockedSprite;
  /// The level's number on the open look.
  int labelFontSize = 60;
  hd::Color labelColor{0.2f, 0.25f, 0.33f, 1.0f};

  /// Makes the buttons (an error line and none when the level scene cannot be counted).
  void onCreate() override;

  /// The number of levels `levelScene` lists, built off to the side of the running scene.
  int countLevels();

 private:
  void makeButton(int level, int count);
};

}  // namespace game
