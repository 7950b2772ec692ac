/*
 * Compares only on activation; a later change of currentlevel leaves Target as it is.
 */
#include "core/show_for_level.h"

#include "core/data_holder.h"
#include "platform/core/scene_object.h"

namespace game {

void ShowForLevel::onActivate() {
  if (Target) Target->setActive(DataHolder::currentlevel == Level);
}

}  // namespace game
