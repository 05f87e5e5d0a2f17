// A unit's round icon, as the chip and skin screens show the units an item is for.
#pragma once
#include <cstdint>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"

namespace engine {
class UiImage;
}

namespace cb {

enum class EUnitType : int32_t;

class UnitIconComponent : public engine::Component {
public:
    engine::Ref<engine::UiImage> _iconImage;
    FIELDS(_iconImage)

    void Initialize(EUnitType unitType);
};

}  // namespace cb
