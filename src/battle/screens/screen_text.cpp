/*
 * Reads entries of the selected locale's string table and shortens large numbers for display; the
 * lookups return strings of their own, so a caller holds no pointer into the table.
 */
#include "battle/screens/screen_text.h"

#include "core/text/localization_library.h"
#include "core/text/localization_manager.h"
#include "engine/values/composite_format.h"

namespace cb {

std::string ScreenText::TableText(std::string_view key) {
    LocalizationLibrary& library = LocalizationLibrary::Instance();
    const LocalizedStringTable* table =
        library.GetTable(LocalizationManager::kTableName, library.SelectedLocale());
    if (!table) return {};
    const std::string* entry = table->Find(key);
    return entry ? *entry : std::string();
}

std::string ScreenText::TableTextOrKey(std::string_view key) {
    std::string text = TableText(key);
    return text.empty() ? std::string(key) : text;
}

std::string ScreenText::CompactNumber(float value, std::string_view smallFormat) {
    constexpr float kBillion = 1e9f, kMillion = 1e6f, kThousand = 1e3f;
    // The suffix is chosen before rounding, so 999,999 reads "1000.0K", not "1.0M". A negative
    // value fails all three tests and goes to `smallFormat` whatever its size.
    if (value >= kBillion) return engine::Compose("{0:F1}B", value / kBillion);
    if (value >= kMillion) return engine::Compose("{0:F1}M", value / kMillion);
    if (value >= kThousand) return engine::Compose("{0:F1}K", value / kThousand);
    const engine::FormatArg arg(value);
    return engine::CompositeFormat(smallFormat, std::span<const engine::FormatArg>(&arg, 1));
}

}  // namespace cb
