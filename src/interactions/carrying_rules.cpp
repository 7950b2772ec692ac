/*
 * Two rules walk the objects of a checked scene and report missing data at the object and field
 * concerned. The first looks at tags and components; the second mostly looks at the values written
 * in the scene, where a null stands for a reference nobody filled in.
 */
#include "interactions/carrying_rules.h"

#include <string>

#include "interactions/gt_pickup.h"
#include "interactions/player_pick_manager.h"

namespace game {

void addCarryingRules(hd::ValidationRules& rules) {
  rules.add("every Collectable and Drop zone has a GT_Pickup", [](hd::CheckedScene& scene) {
    for (const hd::CheckedObject& o : scene.objects()) {
      const std::string& tag = o.object().tag();
      if ((tag == "Collectable" || tag == "Drop") && !o.component<GT_Pickup>())
        scene.report(o, "tag", "a " + tag + " zone needs a GT_Pickup");
    }
  });
  rules.add("a carrying character names its rig layers and items", [](hd::CheckedScene& scene) {
    for (const hd::CheckedObject& o : scene.objects())
      for (const PlayerPickManager* m : o.components<PlayerPickManager>()) {
        // The rig layers are required only with HaveRig set; a character without it may leave both
        // empty.
        if (m->HaveRig)
          for (const char* rig : {"RighthandRig", "LefthandRig"})
            if (o.written(*m, rig).is_null())
              scene.report(o, std::string("PlayerPickManager.") + rig,
                           std::string("a PlayerPickManager with HaveRig needs its ") + rig);
        // The list is checked as written, so that an entry can be reported by its index. A
        // character with no PickUps array has nothing to check.
        const nlohmann::json pickUps = o.written(*m, "PickUps");
        if (!pickUps.is_array()) continue;
        // The is_object test must come first, because value() throws on JSON that is not an
        // object. The null default makes a missing "item" key count the same as an explicit null.
        for (size_t i = 0; i < pickUps.size(); ++i)
          if (!pickUps[i].is_object() || pickUps[i].value("item", nlohmann::json()).is_null())
            scene.report(o, "PlayerPickManager.PickUps[" + std::to_string(i) + "].item",
                         "every carriable item needs its in-hand copy");
      }
  });
}

}  // namespace game
