// The HUD's guidance of this port: the objective line follows the manager's current message and hides
// its pill without one; the first level's hint shows in that level only, each time its screen opens.
#include <gtest/gtest.h>

#include "../engine_fixture.h"
#include "core/data_holder.h"
#include "core/game_manager.h"
#include "core/game_statics.h"
#include "core/objective_line.h"
#include "core/show_for_level.h"
#include "platform/ui/ui_text.h"

namespace {

TEST(ObjectiveLine, ShowsTheCurrentMessageAndItsPillOnlyWhileThereIsOne) {
  game::resetGameStatics();
  hdtest::TestEngine t;
  hd::ObjectRef manager = t.engine.createObject("GameManager");
  hd::Ref<game::GameManager> gm = manager->addComponent<game::GameManager>();
  hd::ObjectRef hud = t.engine.createObject("HudTop");
  hd::ObjectRef pill = t.engine.createObject("ObjectiveLine", hud.get());
  hd::Ref<hd::Text> text = pill->addComponent<hd::Text>();
  // The component sits on the HUD object above the pill. That object stays active while the pill
  // is off, so a later message can bring the pill back.
  auto line = hud->addComponent<game::ObjectiveLine>();
  line->Line = pill;
  line->Pill = pill;

  // No message and an empty one count alike: both must leave the text empty and the pill hidden,
  // the last row right after a text was shown.
  const struct {
    std::optional<std::string> message;
    const char* shown;
  } steps[] = {
      {std::nullopt, ""},
      {"Walk to the kitchen.", "Walk to the kitchen."},
      {"Fetch the paper from the front door.", "Fetch the paper from the front door."},
      {"", ""},
  };
  for (const auto& s : steps) {
    gm->TempMessage = s.message;
    t.frames(1);
    EXPECT_EQ(text->text(), s.shown);
    EXPECT_EQ(pill->activeSelf(), *s.shown != '\0') << "the pill shows only with a text: '" << s.shown << "'";
  }
  gm->TempMessage = "Run to the park gate.";
  t.frames(1);
  // The message is still set when its manager goes, so the line has to notice the missing manager
  // within one frame.
  t.engine.destroyImmediate(manager);
  t.frames(1);
  EXPECT_EQ(text->text(), "") << "no manager, no goal";
}

TEST(ShowForLevel, ShowsItsTargetInItsLevelOnlyEachTimeItsObjectOpens) {
  game::resetGameStatics();
  hdtest::TestEngine t;
  hd::ObjectRef go = t.engine.createObject("Go");
  go->setActive(false);
  hd::ObjectRef hint = t.engine.createObject("ControlsHint");
  hint->setActive(false);
  go->addComponent<game::ShowForLevel>()->Target = hint;
  // The hint is a root of its own, so closing go does not hide it through the hierarchy: the
  // opening at level 1 must show none left over from level 0, and the second 0 must show it again.
  // The level is set first because the choice is made as go becomes active, without a frame.
  for (int level : {0, 1, 0, 3}) {
    game::DataHolder::currentlevel = level;
    go->setActive(true);
    EXPECT_EQ(hint->activeSelf(), level == 0) << "level " << level;
    go->setActive(false);
  }
  game::resetGameStatics();
}

}  // namespace
