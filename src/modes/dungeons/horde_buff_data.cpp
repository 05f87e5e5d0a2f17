/*
 * Picks a buff row's value for a level and builds the display name and description from it; a buff
 * without a row yields a blank name or text.
 */
#include "modes/dungeons/horde_buff_data.h"

#include "engine/values/composite_format.h"
#include "ui/framework/ui_text.h"

namespace cb {

int32_t HordeBuffData::GetValueByLevel(HordeBuffLevel level) const {
    // A zero or negative value counts as unset: normal 10, epic 0 and special 0 give 10 at level
    // 3.
    if (level == HordeBuffLevel::Level3 && specialValue > 0) return specialValue;
    if ((level == HordeBuffLevel::Level2 || level == HordeBuffLevel::Level3) && epicValue > 0)
        return epicValue;
    return normalValue;
}

std::string HordeDailyBuff::GetBuffNameWithLevel() const {
    const std::string name = buffData ? UIText::Get(buffData->buffName) : std::string();
    return engine::Compose("{0}\nLv. {1}", name, static_cast<int32_t>(level));
}

// The texts hold the value as their one placeholder.
std::string HordeDailyBuff::GetFormattedDescription() const {
    if (!buffData) return {};
    return UIText::Format(buffData->buffDescription, {std::to_string(GetCurrentValue())});
}

}  // namespace cb
