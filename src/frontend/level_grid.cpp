/*
 * Builds the menu's level buttons when the component is created. The number comes from a detached
 * build of the level scene, which is searched for its GameManager; each button is then placed in a
 * centred grid, bound to the handler's operations and appended to the handler's list. The handler
 * later opens or locks them by their place in that list and by the order of their children, so
 * both orders matter.
 */
#include "frontend/level_grid.h"

#include <fmt/format.h>

#include <stdexcept>

#include "core/game_manager.h"
#include "frontend/mainmenu_handler.h"
#include "platform/core/engine.h"
#include "platform/core/event.h"
#include "platform/core/scene_object.h"
#include "platform/scene/scene_build.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_text.h"

namespace game {
namespace {

// A click binding to the handler's operation `operation` with an int argument, as a scene file's
// {"call": "#id.MainmenuHandler/<operation>", "arg": level} would make.
hd::Binding handlerCall(const hd::Ref<MainmenuHandler>& handler, const char* operation, int level) {
  // Goes through the registry, as the binding carries an OperationInfo; a misspelt or unregistered
  // name stops here and not at the player's click.
  const hd::TypeInfo* type = hd::TypeRegistry::instance().find(typeid(MainmenuHandler));
  const hd::OperationInfo* op = type ? type->findOperation(operation) : nullptr;
  if (!op) throw std::logic_error(fmt::format("MainmenuHandler/{} is not registered", operation));
  hd::Binding b;
  b.object = handler->objectRef();
  b.component = handler;
  b.operation = op;
  b.arg = level;
  b.call = fmt::format("{}.MainmenuHandler/{}", handler->object().path(), operation);
  return b;
}

// Anchors at the parent's two corners with no size added make the object cover its parent exactly.
void fill(hd::SceneObject& object) {
  auto rect = object.addComponent<hd::Rect>();
  rect->anchorMin = {0.0f, 0.0f};
  rect->anchorMax = {1.0f, 1.0f};
  rect->sizeDelta = {0.0f, 0.0f};
}

}  // namespace

int LevelGrid::countLevels() {
  hd::SceneBuild build;
  std::string error;
  if (!engine().scenes().buildDetached(levelScene, build, error))
    throw std::runtime_error(fmt::format("cannot count the levels of '{}': {}", levelScene, error));
  // Detached objects have no handles yet, so their components are looked at directly.
  for (const auto& o : build.objects)
    for (const auto& c : o->components())
      if (auto* manager = dynamic_cast<const GameManager*>(c.get())) return static_cast<int>(manager->Gamelevels.size());
  // A scene without a GameManager is an error, while one whose GameManager lists no levels gives 0
  // and an empty grid.
  throw std::runtime_error(fmt::format("cannot count the levels of '{}': it has no GameManager", levelScene));
}

void LevelGrid::onCreate() {
  if (!handler) throw hd::MissingReference("LevelGrid.handler is not set: no level buttons");
  if (!container) throw hd::MissingReference("LevelGrid.container is not set: no level buttons");
  // Counted before the list is cleared, so a failed count throws with the handler's list still
  // untouched.
  const int count = countLevels();
  handler->LevelButtons.clear();
  for (int level = 0; level < count; ++level) makeButton(level, count);
}

void LevelGrid::makeButton(int level, int count) {
  // At least one per row, so a column count of 0 or less cannot cause a division by zero below.
  const int perRow = std::max(1, columns);
  // Rounds up: 12 levels at 5 per row give (12 + 4) / 5 = 3 rows, and the last row holds min(5, 12
  // - 10) = 2.
  const int rows = (count + perRow - 1) / perRow;
  const int row = level / perRow, column = level % perRow;
  const int inRow = std::min(perRow, count - row * perRow);
  const glm::vec2 step = cellSize + spacing;

  hd::SceneObject& button = *engine().createObject(fmt::format("Level{}", level), container.get());
  auto rect = button.addComponent<hd::Rect>();
  rect->sizeDelta = cellSize;
  // Offsets are counted from the middle of the grid. With the default step of 186, level 11 of 12
  // is row 2, column 1 of 2: x = (1 - 0.5) * 186 = 93, y = (1 - 2) * 186 = -186.
  rect->anchoredPosition = {(static_cast<float>(column) - static_cast<float>(inRow - 1) / 2) * step.x,
                            (static_cast<float>(rows - 1) / 2 - static_cast<float>(row)) * step.y};
  button.addComponent<hd::Image>()->sprite = handler->normalBtn;
  button.addComponent<hd::Button>()->onClick.add(handlerCall(handler, "SelectedLevel", level));

  // Open must be made before Locked: CheckLevelUnlocked takes child 0 as the open look and child 1
  // as the locked one.
  hd::SceneObject& open = *engine().createObject("Open", &button);
  fill(open);
  auto label = open.addComponent<hd::Text>();
  label->setText(std::to_string(level + 1));
  label->fontSize = labelFontSize;
  label->color = labelColor;

  hd::SceneObject& locked = *engine().createObject("Locked", &button);
  fill(locked);
  locked.addComponent<hd::Image>()->sprite = lockedSprite;
  locked.addComponent<hd::Button>()->onClick.add(handlerCall(handler, "WatchVideoPanelPopUp", level));

  handler->LevelButtons.push_back(button.ref());
}

}  // namespace game
