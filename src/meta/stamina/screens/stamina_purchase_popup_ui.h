// The popup that sells stamina for gems and adverts.
#pragma once
#include <cstdint>

#include "ui/framework/ui_base.h"

namespace cb {

class StaminaPurchasePopupUI : public UIBase {
public:
    // Both refresh the popup and play its show animation.
    void ShowForInsufficientStamina(int32_t requiredStamina);
    void ShowForPurchase();
};

}  // namespace cb
