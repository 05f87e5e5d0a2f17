#include "meta/presets/screens/loadout_texts.h"

#include "core/text/localization_manager.h"
#include "ui/popups/toast_manager.h"

namespace cb::loadout {

namespace {
constexpr std::string_view kTable = "LocalizationTables";
}  // namespace

std::string Text(std::string_view key) { return LocalizationManager::GetLocalizedText(kTable, key); }

std::string TextOr(std::string_view key, std::string fallback) {
    std::string text = Text(key);
    return text.empty() || text == key ? fallback : text;
}

void Toast(const std::string& text) { ToastManager::ShowToast(text, kToastSeconds, ToastType::Default); }

void ToastKey(std::string_view key) { Toast(Text(key)); }

}  // namespace cb::loadout
