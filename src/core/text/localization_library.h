// The string tables behind every text the player reads: one table per name and locale, a
// selected locale with a notice when it changes, and an initialisation that reads the packed texts
// (assets/text, all four languages side by side) once. Server texts are written into the tables at
// run time; nothing writes them back to the files.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/tasks/task.h"

namespace engine {
class StringTable;
}  // namespace engine

namespace cb {

// A table's texts in one locale: those set at run time, over the packed texts of that locale when
// it is the packed table, which it looks up where they were read rather than holding a copy.
class LocalizedStringTable {
public:
    LocalizedStringTable() = default;
    LocalizedStringTable(std::shared_ptr<const engine::StringTable> packed, std::string locale)
        : _packed(std::move(packed)), _locale(std::move(locale)) {}

    const std::string* Find(std::string_view key) const;
    void Set(std::string key, std::string text);

private:
    std::unordered_map<std::string, std::string> _entries;
    std::shared_ptr<const engine::StringTable> _packed;
    std::string _locale;
};

class LocalizationLibrary {
public:
    static constexpr std::string_view kTextFolder = "text";

    static LocalizationLibrary& Instance();

    // The locales that can be selected, in the listed order ("ko", "en", "ja", "zh-TW").
    const std::vector<std::string>& AvailableLocales() const { return _locales; }
    // The selected locale's code; empty while none is selected.
    const std::string& SelectedLocale() const { return _selected; }
    // Selects a listed locale (compared without regard to case); tells the listeners when it changes.
    bool SelectLocale(std::string_view code);
    using LocaleListener = std::function<void(const std::string&)>;
    // Returns an id for RemoveLocaleListener.
    int AddLocaleListener(LocaleListener listener);
    void RemoveLocaleListener(int id);

    // Reads the packed texts once; later calls share the first.
    engine::Task<> InitializationOperation();
    bool IsReady() const { return _ready; }

    // The named table of a locale, or null.
    LocalizedStringTable* GetTable(std::string_view tableName, std::string_view locale);

    // The packed texts as the app already read them from the game's assets (and reported their
    // faults), which initialisation then looks up instead of reading the folder again; null reads
    // it. A reset keeps them.
    void UseReadTexts(std::shared_ptr<const engine::StringTable> texts) { _readTexts = std::move(texts); }
    // Forgets everything (a new game in the same process, tests).
    void Reset();

private:
    LocalizationLibrary();
    engine::Task<> LoadAsync();
    void Load();

    std::vector<std::string> _locales;
    std::string _selected;
    std::vector<std::pair<int, LocaleListener>> _localeListeners;
    int _nextListenerId = 1;
    std::unordered_map<std::string, LocalizedStringTable> _tables;  // by "table|locale"
    engine::Task<> _loading;
    bool _ready = false;
    std::shared_ptr<const engine::StringTable> _readTexts;
};

}  // namespace cb
