// The discount badge on a reforge package's last reward: "30%", or "30+%" on a promotion.
#pragma once
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"

namespace engine {
class UiText;
}

namespace cb {

class DiscountLabel : public engine::Component {
public:
    engine::Ref<engine::UiText> _discountText;
    FIELDS(_discountText)

    void SetDiscount(int32_t percent, bool appendPlus);
};

}  // namespace cb
