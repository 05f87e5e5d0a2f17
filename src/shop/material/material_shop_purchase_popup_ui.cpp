#include "shop/material/material_shop_purchase_popup_ui.h"

#include "core/managers/unbuilt.h"

namespace cb {

void MaterialShopPurchasePopupUI::Show(GenericPurchaseData) { UNBUILT("material shop"); }

}  // namespace cb
