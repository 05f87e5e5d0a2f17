/*
 * Formats a whole-number percentage into the badge's text, with any plus between number and
 * percent sign; without a text it does nothing.
 */
#include "shop/packages/screens/discount_label.h"

#include <fmt/format.h>

#include "engine/templates/component_registry.h"
#include "engine/ui/ui_text.h"

namespace cb {

REGISTER_COMPONENT(DiscountLabel, "_discountText");

void DiscountLabel::SetDiscount(int32_t percent, bool appendPlus) {
    if (_discountText)
        _discountText->SetText(appendPlus ? fmt::format("{}+%", percent) : fmt::format("{}%", percent));
}

}  // namespace cb
