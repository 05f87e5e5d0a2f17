#include "meta/stamina/screens/stamina_purchase_popup_ui.h"

#include "core/managers/unbuilt.h"

namespace cb {

void StaminaPurchasePopupUI::ShowForInsufficientStamina(int32_t) { UNBUILT("stamina purchase"); }
void StaminaPurchasePopupUI::ShowForPurchase() { UNBUILT("stamina purchase"); }

}  // namespace cb
