/*
 * Registers the three windowed offer popups as screens, each naming its "_emptyRoot" field.
 */
#include "shop/packages/screens/windowed_package_popups.h"

#include "ui/framework/screen_registry.h"

namespace cb {

REGISTER_SCREEN(EquipmentPackagePopup, "_emptyRoot");
REGISTER_SCREEN(RevivalPackagePopup, "_emptyRoot");
REGISTER_SCREEN(GemPackagePopup, "_emptyRoot");

}  // namespace cb
