// One toast request, and one predefined toast of the table addressed by number.
#pragma once
#include <cstdint>
#include <string>

#include "engine/records/fields.h"
#include "engine/values/enum_names.h"

namespace cb {

CB_ENUM(ToastType, int32_t, Default = 0, Success = 1, Warning = 2, Error = 3)
CB_ENUM(ToastAnimationStyle, int32_t, Default = 0, CombatPower = 1)

struct ToastData {
    std::string message;  // a text or a text key; empty is ignored
    float duration = 0;   // seconds fully shown; 0 or less is ignored
    ToastType type = ToastType::Default;
    bool useIcon = false;
    std::string iconSprite;  // empty keeps the template's icon
    ToastAnimationStyle animStyle = ToastAnimationStyle::Default;
    bool isNumericCounter = false;
    int32_t fromValue = 0;
    int32_t toValue = 0;
    bool showSign = false;
    std::string numberFormat;  // empty means "N0"

    ToastData() = default;
    ToastData(std::string message, float duration, ToastType type)
        : message(std::move(message)), duration(duration), type(type) {}
    ToastData(std::string message, std::string icon, float duration, ToastType type,
              ToastAnimationStyle style)
        : message(std::move(message)),
          duration(duration),
          type(type),
          useIcon(true),
          iconSprite(std::move(icon)),
          animStyle(style) {}
};

struct ToastMessageDataSO {
    int32_t num = 0;
    std::string message;
    ToastType type = ToastType::Default;
    float duration = 0;
    FIELDS(num, message, type, duration)
};

}  // namespace cb
