#include "modes/dungeons/horde_buff_data.h"

#include "engine/values/composite_format.h"
#include "ui/framework/ui_text.h"

namespace cb {

namespace {
constexpr std::string_view kValueMark = "{value}";
}

int32_t HordeBuffData::GetValueByLevel(HordeBuffLevel level) const {
    if (level == HordeBuffLevel::Level3 && specialValue > 0) return specialValue;
    if ((level == HordeBuffLevel::Level2 || level == HordeBuffLevel::Level3) && epicValue > 0)
        return epicValue;
    return normalValue;
}

std::string HordeDailyBuff::GetBuffNameWithLevel() const {
    const std::string name = buffData ? UIText::Get(buffData->buffName) : std::string();
    return engine::Compose("{0}\nLv. {1}", name, static_cast<int32_t>(level));
}

std::string HordeDailyBuff::GetFormattedDescription() const {
    if (!buffData) return {};
    std::string text = UIText::Get(buffData->buffDescription);
    const std::string value = std::to_string(GetCurrentValue());
    for (size_t at = text.find(kValueMark); at != std::string::npos;
         at = text.find(kValueMark, at + value.size()))
        text.replace(at, kValueMark.size(), value);
    return text;
}

}  // namespace cb
