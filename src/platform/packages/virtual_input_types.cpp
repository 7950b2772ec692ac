/*
 * Exposes the button component to the type registry, with its name as a field and press() as the
 * operation "Press".
 */
#include "platform/packages/virtual_input_types.h"

#include "platform/packages/virtual_button.h"
#include "platform/core/type_registry.h"

namespace hd {

void registerVirtualInputTypes() {
  TypeRegistry::instance()
      .add<VirtualButton>("VirtualButton")
      .field("buttonName", &VirtualButton::buttonName)
      .operation("Press", &VirtualButton::press);
}

}  // namespace hd
