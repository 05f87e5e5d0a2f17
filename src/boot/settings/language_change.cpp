/*
 * Checks a language code against the offered locales, selects it and then stores it.
 */
#include "boot/settings/language_change.h"

#include <algorithm>

#include "boot/settings/languages.h"
#include "core/text/localization_library.h"
#include "core/text/localization_manager.h"
#include "engine/device/key_value_store.h"

namespace cb {

bool LanguageChange::Apply(std::string_view code, LocalizationLibrary& library,
                           engine::KeyValueStore* store) {
    const auto& locales = library.AvailableLocales();
    if (std::find(locales.begin(), locales.end(), code) == locales.end()) return false;
    // Comes before the store is written, so a locale that could not be selected is not remembered
    // for the next start.
    if (!library.SelectLocale(code)) return false;
    if (store) {
        store->SetString(LocalizationManager::kSelectedLocaleKey, code);
        store->Flush();
    }
    return true;
}

}  // namespace cb
