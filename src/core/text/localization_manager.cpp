/*
 * Turns keys into text in the selected locale, and chooses that locale after login. A lookup
 * starts the load if needed, then asks the library's table; formatting rewrites named
 * placeholders, fills them in and settles Korean particles. SetLocaleFromServerCountryAsync
 * selects a locale, stores it if none was stored, and then writes the server's texts into the
 * selected locale's table, so the order of these steps matters. Load state and listener id sit in
 * one resettable set of flags, the stored choice in the device settings.
 */
#include "core/text/localization_manager.h"

#include <cctype>

#include "core/data/balance_data_manager.h"
#include "core/managers/managers.h"
#include "core/text/korean_particles.h"
#include "core/text/language_codes.h"
#include "core/text/localization_library.h"
#include "engine/app/reset_registry.h"
#include "engine/app/startup.h"
#include "engine/device/device.h"
#include "engine/device/key_value_store.h"
#include "engine/log/log.h"
#include "engine/records/json.h"
#include "engine/tasks/waits.h"
#include "engine/values/invariant_text.h"

namespace cb {
namespace {

// _isInitialized is set only after a successful load; _isInitializing covers a load under way, so
// a second caller waits instead of starting another. localeListener has meaning only while
// _isSubscribedToLocaleChanged is true.
struct Flags {
    bool _isInitialized = false;
    bool _isInitializing = false;
    bool _isLocaleFinalized = false;
    bool _isSubscribedToLocaleChanged = false;
    int localeListener = 0;
};
engine::Resettable<Flags> s_flags("localization flags");

// The texts load with the app, as a localization library does on its own, so the first screen's
// first lookup already finds its text.
const engine::StartupRegistration kLoadTexts("texts", [] {
    LocalizationManager::EnsureLocalizationInitializedAsync().Forget();
});

constexpr int kNamedPlaceholders = 7;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Empty when the device has no settings store, which callers treat like no stored choice.
std::string StoredLocale() {
    engine::KeyValueStore* settings = engine::Device::CurrentSettings();
    return settings ? settings->GetString(LocalizationManager::kSelectedLocaleKey) : std::string();
}

// The first listed locale whose code equals `code`, ignoring case.
const std::string* FindLocale(std::string_view code) {
    for (const std::string& locale : LocalizationLibrary::Instance().AvailableLocales())
        if (engine::EqualsIgnoreCase(locale, code)) return &locale;
    return nullptr;
}

// Not reset with the game's state: the tool that set it outlives every launch.
std::function<void(std::string_view)>& MissingTextListener() {
    static std::function<void(std::string_view)> listener;
    return listener;
}

// The loaded text of the key, or null when the texts are not loaded or hold none. A lookup before
// the texts are loaded loads them, and answers at once when that is done at once (reading the
// packed texts is): only a load still under way leaves the key to be shown meanwhile.
const std::string* LoadedText(std::string_view tableKey, std::string_view entryKey, bool& loaded) {
    // Tells the caller why null came back: true with null means the table was there but lacks the
    // key, false means there was no table to ask.
    loaded = false;
    if (!s_flags->_isInitialized) {
        LocalizationManager::EnsureLocalizationInitializedAsync().Forget();
        if (!s_flags->_isInitialized) return nullptr;
    }
    LocalizationLibrary& library = LocalizationLibrary::Instance();
    if (library.SelectedLocale().empty()) return nullptr;
    LocalizedStringTable* table = library.GetTable(tableKey, library.SelectedLocale());
    if (!table) return nullptr;
    loaded = true;
    return table->Find(entryKey);
}

engine::Task<> AwaitLibrary(engine::Task<> pending) {
    try {
        co_await pending;
        s_flags->_isInitialized = true;
    } catch (...) {
        s_flags->_isInitialized = false;  // the next call tries again
    }
    s_flags->_isInitializing = false;
}

engine::Task<> WaitForInitialization() {
    while (!s_flags->_isInitialized) co_await engine::NextFrame();
}

}  // namespace

bool LocalizationManager::IsInitialized() { return s_flags->_isInitialized; }
bool LocalizationManager::IsLocaleFinalized() { return s_flags->_isLocaleFinalized; }

std::string LocalizationManager::GetLocalizedText(std::string_view entryKey) {
    return GetLocalizedText(kTableName, entryKey);
}

std::string LocalizationManager::GetLocalizedText(std::string_view tableKey, std::string_view entryKey) {
    try {
        bool loaded = false;
        if (const std::string* text = LoadedText(tableKey, entryKey, loaded)) return *text;
        // A lookup made too early or in an unknown table is not reported, nor is an empty key.
        if (loaded && !entryKey.empty() && MissingTextListener()) MissingTextListener()(entryKey);
        return std::string(entryKey);
    } catch (...) {
        return std::string(entryKey);
    }
}

std::optional<std::string> LocalizationManager::FindLocalizedText(std::string_view entryKey) {
    bool loaded = false;
    const std::string* text = LoadedText(kTableName, entryKey, loaded);
    return text ? std::optional<std::string>(*text) : std::nullopt;
}

void LocalizationManager::SetMissingTextListener(std::function<void(std::string_view key)> listener) {
    MissingTextListener() = std::move(listener);
}

std::string LocalizationManager::RewriteNamedPlaceholders(std::string_view text) {
    std::string out(text);
    // Only the opening up to the number is replaced, so a format after it survives: "{arg2:F1}"
    // becomes "{1:F1}".
    for (int n = 1; n <= kNamedPlaceholders; ++n) {
        const std::string named = "{arg" + std::to_string(n);
        const std::string positional = "{" + std::to_string(n - 1);
        for (size_t at = out.find(named); at != std::string::npos; at = out.find(named, at)) {
            size_t end = at + named.size();
            // {arg1} but not {arg10}: the name must end with the number.
            if (end < out.size() && std::isdigit(static_cast<unsigned char>(out[end]))) {
                at = end;
                continue;
            }
            out.replace(at, named.size(), positional);
            at += positional.size();
        }
    }
    return out;
}

std::string LocalizationManager::FormatText(std::string_view tableKey, std::string_view entryKey,
                                            std::span<const engine::FormatArg> args) {
    std::string text = GetLocalizedText(tableKey, entryKey);
    if (args.empty()) return text;
    try {
        // Particles come last because they depend on the filled-in word: "{0}을(를)" with 3 becomes
        // "3을(를)" and then "3을", as 3 is read "삼", which has a final consonant.
        return ChooseKoreanParticles(engine::CompositeFormat(RewriteNamedPlaceholders(text), args));
    } catch (...) {
        return std::string(entryKey);
    }
}

std::string LocalizationManager::GetCurrentLanguageCultureCode() {
    std::string stored = StoredLocale();
    if (!stored.empty()) return stored;
    return std::string(DeviceLanguageCode());
}

engine::Task<> LocalizationManager::EnsureLocalizationInitializedAsync() {
    if (s_flags->_isInitialized) return engine::Task<>::Completed();
    if (s_flags->_isInitializing) return WaitForInitialization();
    s_flags->_isInitializing = true;
    engine::Task<> operation = LocalizationLibrary::Instance().InitializationOperation();
    // The library reads the packed texts within the call, so a lookup can use them at once. The
    // task returned here is completed even after a failed load; _isInitialized tells the
    // difference.
    if (operation.IsDone()) {
        s_flags->_isInitialized = operation.Succeeded();
        if (!operation.Succeeded()) engine::Log::Warn("the texts could not be loaded");
        s_flags->_isInitializing = false;
        return engine::Task<>::Completed();
    }
    return AwaitLibrary(std::move(operation));
}

// Takes language and country codes alike, so "ca" counts as a country and gives "en". "cn" and
// "zh-cn" give nothing, which makes SetLocaleFromServerCountryAsync fall back on the device's
// language.
std::optional<std::string> LocalizationManager::NormalizeLocaleCode(std::string_view serverCountryCode) {
    const std::string_view trimmed = engine::TrimBlanks(serverCountryCode);
    if (trimmed.empty()) return std::nullopt;
    const std::string code = engine::AsciiLower(trimmed);
    if (code == "ko" || code == "en" || code == "ja") return code;
    if (code == "zh-tw" || code == "zh_tw" || code == "zhtw" || code == "tw" || code == "hk" || code == "mo")
        return "zh-TW";
    if (code == "kr" || code == "kp") return "ko";
    if (code == "jp") return "ja";
    if (code == "us" || code == "gb" || code == "uk" || code == "au" || code == "ca") return "en";
    return std::nullopt;
}

engine::Task<> LocalizationManager::SetLocaleFromServerCountryAsync(std::string serverCountryCode) {
    co_await EnsureLocalizationInitializedAsync();
    try {
        LocalizationLibrary& library = LocalizationLibrary::Instance();
        const std::string saved = StoredLocale();
        // The order is stored choice, server country, device language. With nothing stored, "JP "
        // gives "ja", while "fr" gives nothing and the device's code is taken.
        std::string target = saved;
        if (target.empty()) target = NormalizeLocaleCode(serverCountryCode).value_or("");
        if (target.empty()) target = GetCurrentLanguageCultureCode();

        std::string toStore = target;
        const std::string* chosen = FindLocale(target);
        const std::string current = GetCurrentLanguageCultureCode();
        if (!chosen && !engine::EqualsIgnoreCase(target, current)) {
            chosen = FindLocale(current);
            if (chosen) toStore = current;
        }
        // Reached by a stored code that is not listed: the first locale, "ko", is selected, and
        // the stored code stays as it is, because saving happens only when none was stored.
        if (!chosen && !library.AvailableLocales().empty()) {
            chosen = &library.AvailableLocales().front();
            toStore = *chosen;
        }
        if (!chosen) co_return;
        library.SelectLocale(*chosen);
        if (saved.empty())
            if (engine::KeyValueStore* settings = engine::Device::CurrentSettings()) {
                // Stored before the rebuild, which reads the language back through
                // GetCurrentLanguageCultureCode. On a Korean device with server country "JP", an
                // unsaved choice would put the Korean server texts into the "ja" table.
                settings->SetString(kSelectedLocaleKey, toStore);
                settings->Flush();
            }
        s_flags->_isLocaleFinalized = true;
        RebuildLocalizationDictionary();
    } catch (const std::exception& error) {
        engine::Log::Warn("choosing the locale failed: {}", error.what());
    }
}

// Expects one object of keys and texts per language code, as in {"ja": {"key": "text"}}. Empty
// input or another shape changes nothing.
void LocalizationManager::LoadServerLocalizationData(std::string_view jsonData,
                                                     std::optional<std::string> overrideLocale) {
    if (jsonData.empty()) return;
    if (jsonData.starts_with(kByteOrderMark)) jsonData.remove_prefix(kByteOrderMark.size());
    try {
        engine::Json document = engine::Json::Parse(jsonData);
        if (!document.IsObject()) return;
        // A locale notice passes the new code in, since the stored setting may still hold the
        // earlier one: SetLocaleFromServerCountryAsync selects before it stores.
        const std::string code = overrideLocale ? *overrideLocale : GetCurrentLanguageCultureCode();
        const engine::Json* language = document.Find(code);
        // The English server texts then go into the selected locale's table, even when that locale
        // is not English.
        if (!language || !language->IsObject()) language = document.Find(kFallbackServerLanguage);
        if (!language || !language->IsObject()) return;
        InjectIntoStringTable(*language);
    } catch (const std::exception& error) {
        engine::Log::Warn("the server's texts could not be read: {}", error.what());
    }
}

// Writes into the selected locale's table, whichever language `texts` came from; before the texts
// are loaded there is no such table and nothing is written. Keys absent from `texts` keep what
// they had.
void LocalizationManager::InjectIntoStringTable(const engine::Json& texts) {
    LocalizationLibrary& library = LocalizationLibrary::Instance();
    LocalizedStringTable* table = library.GetTable(kTableName, library.SelectedLocale());
    if (!table) return;
    // A value that is not a string is stored as its JSON text, so the number 5 shows as "5".
    for (const auto& [key, value] : texts.AsObject())
        table->Set(std::string(key), value.IsString() ? value.AsString() : value.Dump());
}

// Runs inside SelectLocale, after the new locale is in place, so the texts land in the new table.
// Until the balance data is initialized it does nothing, and RebuildLocalizationDictionary has to
// write them later.
void LocalizationManager::OnSelectedLocaleChanged(const std::string& newLocale) {
    if (newLocale.empty()) return;
    auto balance = Managers::Find<BalanceDataManager>();
    if (!balance || !balance->IsInitialized()) return;
    std::string text = balance->LoadBalanceData(kServerTableName).value_or("");
    if (!text.empty()) LoadServerLocalizationData(text, newLocale);
}

void LocalizationManager::RebuildLocalizationDictionary() {
    auto balance = Managers::Find<BalanceDataManager>();
    if (!balance || !balance->IsInitialized()) return;
    std::string text = balance->LoadBalanceData(kServerTableName).value_or("");
    if (!text.empty()) LoadServerLocalizationData(text);
}

void LocalizationManager::SubscribeToLocaleChanged() {
    // The flag keeps a second call from adding the listener twice and losing the first id, which
    // removal needs.
    if (s_flags->_isSubscribedToLocaleChanged) return;
    s_flags->localeListener = LocalizationLibrary::Instance().AddLocaleListener(&OnSelectedLocaleChanged);
    s_flags->_isSubscribedToLocaleChanged = true;
}

void LocalizationManager::UnsubscribeFromLocaleChanged() {
    if (!s_flags->_isSubscribedToLocaleChanged) return;
    LocalizationLibrary::Instance().RemoveLocaleListener(s_flags->localeListener);
    s_flags->_isSubscribedToLocaleChanged = false;
}

}  // namespace cb
