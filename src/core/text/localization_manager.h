// Localized text by key. A lookup never fails: a missing key, table or locale, or a lookup before
// the texts are loaded, gives the key itself, and no other language is consulted. Formatting uses
// {0}, {1:F1} ... and {arg1} to {arg7} (standing for {0} to {6}); a text that fails to format
// gives its key. After login the locale is chosen once (a stored choice wins over the server's
// country), and the server's texts from the balance table "LocalizationData" are written over the
// packed ones.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/tasks/task.h"
#include "engine/values/composite_format.h"

namespace engine {
class Json;
}

namespace cb {

class LocalizationManager {
public:
    static constexpr std::string_view kTableName = "LocalizationTables";
    static constexpr std::string_view kServerTableName = "LocalizationData";
    static constexpr std::string_view kSelectedLocaleKey = "SelectedLocale";
    static constexpr std::string_view kFallbackServerLanguage = "en";

    static std::string GetLocalizedText(std::string_view entryKey);
    static std::string GetLocalizedText(std::string_view tableKey, std::string_view entryKey);
    // The text of a key, or nothing when the loaded texts hold none: for a caller that asks whether
    // a text exists before it chooses what to show. Quiet, unlike a lookup of a missing key.
    static std::optional<std::string> FindLocalizedText(std::string_view entryKey);
    // Hears of every key looked up once the texts are loaded that no text stands for, whose key
    // would reach the screen instead: a driven run names each in its log. One listener; an empty
    // one stops.
    static void SetMissingTextListener(std::function<void(std::string_view key)> listener);

    template <typename... Args>
    static std::string GetLocalizedTextFormat(std::string_view entryKey, const Args&... args) {
        const engine::FormatArg list[] = {engine::FormatArg(args)..., engine::FormatArg(0)};
        return FormatText(kTableName, entryKey, std::span<const engine::FormatArg>(list, sizeof...(Args)));
    }
    static std::string FormatText(std::string_view tableKey, std::string_view entryKey,
                                  std::span<const engine::FormatArg> args);
    // {argN} (N 1 to 7) rewritten as {N-1}; the rest of the text as it stands.
    static std::string RewriteNamedPlaceholders(std::string_view text);

    // The language code in force for server texts; the login sends it as "language".
    static std::string GetCurrentLanguageCultureCode();
    static engine::Task<> EnsureLocalizationInitializedAsync();
    static engine::Task<> SetLocaleFromServerCountryAsync(std::string serverCountryCode);
    static void LoadServerLocalizationData(std::string_view jsonData,
                                           std::optional<std::string> overrideLocale = {});
    static void RebuildLocalizationDictionary();
    static void SubscribeToLocaleChanged();
    static void UnsubscribeFromLocaleChanged();
    static bool IsLocaleFinalized();
    static bool IsInitialized();

    // "JP " gives "ja", "HK" "zh-TW", "fr" nothing.
    static std::optional<std::string> NormalizeLocaleCode(std::string_view serverCountryCode);

private:
    static void InjectIntoStringTable(const engine::Json& languageObject);
    static void OnSelectedLocaleChanged(const std::string& newLocale);
};

}  // namespace cb
