/*
 * Looks up loadout texts in one string table and shows them as toasts, with TextOr adding a second
 * lookup in kWrittenLanguage.
 */
#include "meta/presets/screens/loadout_texts.h"

#include "core/text/localization_library.h"
#include "core/text/localization_manager.h"
#include "ui/popups/toast_manager.h"

namespace cb::loadout {

namespace {
constexpr std::string_view kTable = "LocalizationTables";
}  // namespace

std::string Text(std::string_view key) { return LocalizationManager::GetLocalizedText(kTable, key); }

std::string TextIn(std::string_view key, std::string_view language) {
    // A missing table and a missing key end alike, in the key itself.
    const LocalizedStringTable* table = LocalizationLibrary::Instance().GetTable(kTable, language);
    const std::string* text = table ? table->Find(key) : nullptr;
    return text ? *text : std::string(key);
}

// A lookup that returns the key itself counts as missing, just like an empty one.
std::string TextOr(std::string_view key) {
    std::string text = Text(key);
    return text.empty() || text == key ? TextIn(key, kWrittenLanguage) : text;
}

void Toast(const std::string& text) { ToastManager::ShowToast(text, kToastSeconds, ToastType::Default); }

void ToastKey(std::string_view key) { Toast(Text(key)); }

}  // namespace cb::loadout
