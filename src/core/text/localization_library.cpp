/*
 * Keeps one table per table name and locale in a single shared library, and tells listeners when
 * the selected locale changes. Loading gives each locale a table that points into one read-only
 * copy of the packed texts; texts set later lie over it. Until loading has run, GetTable finds
 * nothing. A reset drops tables, selection and load state together, so loading must run again
 * before the next lookup.
 */
#include "core/text/localization_library.h"

#include "core/assets/game_assets.h"
#include "core/text/language_codes.h"
#include "engine/app/reset_registry.h"
#include "engine/assets/assets.h"
#include "engine/assets/string_table.h"
#include "engine/log/log.h"
#include "engine/values/invariant_text.h"

namespace cb {
namespace {

// Must equal the table name that LocalizationManager looks up, or its keys find no table.
constexpr std::string_view kPackedTable = "LocalizationTables";

// "table|locale", written into `key`.
const std::string& TableKey(std::string_view table, std::string_view locale, std::string& key) {
    return key.assign(table).append("|").append(locale);
}

const engine::ResetRegistration kResetLibrary("localization library",
                                              [] { LocalizationLibrary::Instance().Reset(); });

}  // namespace

// Run-time texts win over packed ones. The empty check spares building a std::string for the key
// while no text has been set.
const std::string* LocalizedStringTable::Find(std::string_view key) const {
    if (!_entries.empty()) {
        auto found = _entries.find(std::string(key));
        if (found != _entries.end()) return &found->second;
    }
    return _packed ? _packed->Find(key, _locale) : nullptr;
}

void LocalizedStringTable::Set(std::string key, std::string text) {
    _entries[std::move(key)] = std::move(text);
}

LocalizationLibrary& LocalizationLibrary::Instance() {
    static LocalizationLibrary library;
    return library;
}

LocalizationLibrary::LocalizationLibrary() : _locales(kGameLanguages.begin(), kGameLanguages.end()) {}

void LocalizationLibrary::Reset() {
    _selected.clear();
    _tables.clear();
    _loading = {};
    _ready = false;
}

bool LocalizationLibrary::SelectLocale(std::string_view code) {
    for (const std::string& locale : _locales) {
        if (!engine::EqualsIgnoreCase(locale, code)) continue;
        // Keeps the listed spelling, so "ZH-tw" selects "zh-TW"; GetTable compares case and needs
        // it. Selecting the current locale again returns true without a notice.
        if (_selected != locale) {
            _selected = locale;
            auto listeners = _localeListeners;  // a listener may remove itself
            for (auto& [id, listener] : listeners) listener(_selected);
        }
        return true;
    }
    return false;
}

int LocalizationLibrary::AddLocaleListener(LocaleListener listener) {
    _localeListeners.emplace_back(_nextListenerId, std::move(listener));
    return _nextListenerId++;
}

void LocalizationLibrary::RemoveLocaleListener(int id) {
    std::erase_if(_localeListeners, [id](const auto& entry) { return entry.first == id; });
}

engine::Task<> LocalizationLibrary::InitializationOperation() {
    if (!_loading.IsValid()) _loading = LoadAsync();
    return _loading;
}

engine::Task<> LocalizationLibrary::LoadAsync() {
    try {
        // Runs to its end before returning, so the task handed out is already done, and a throw
        // from Load becomes a failed task.
        Load();
        return engine::Task<>::Completed();
    } catch (...) {
        return engine::Task<>::FromError(std::current_exception());
    }
}

void LocalizationLibrary::Load() {
    std::shared_ptr<const engine::StringTable> packed = _readTexts;
    if (!packed) {
        engine::Assets* assets = GameAssets();
        if (!assets) throw std::runtime_error("no assets folder for the texts");
        auto read = std::make_shared<engine::StringTable>();
        for (const engine::ContentFault& fault : read->LoadFolder(*assets, kTextFolder))
            engine::Log::Error("{}", fault.ToString());
        packed = std::move(read);
    }
    std::string tableKey;
    for (const std::string& locale : _locales)
        _tables.insert_or_assign(TableKey(kPackedTable, locale, tableKey),
                                 LocalizedStringTable(packed, locale));
    // The library's own first choice; the player's stored choice and the login refine it.
    if (_selected.empty()) _selected = std::string(DeviceLanguageCode());
    // Set last, so a throw above leaves the library not ready.
    _ready = true;
}

LocalizedStringTable* LocalizationLibrary::GetTable(std::string_view tableName, std::string_view locale) {
    // Asked for every text shown, a debuff's name on every hit: the key is built in a kept string,
    // which the usual keys are too long to fit without a trip to the heap.
    thread_local std::string key;
    // The pointer stays valid until Reset, since growing an unordered_map does not move its
    // elements.
    auto found = _tables.find(TableKey(tableName, locale, key));
    return found == _tables.end() ? nullptr : &found->second;
}

}  // namespace cb
