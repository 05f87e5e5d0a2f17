/*
 * Turns the static toast calls into a ToastData and hands it to the one registered manager;
 * without a manager the call does nothing. Requests by number first become text and duration
 * through the cached table rows. All forms meet in ShowToastInternal, which drops empty requests,
 * closes the toast on screen and starts ProcessToastAsync to open the new one. The toast screen
 * reports back through OnToastHideCompleted, which lets go of the shown toast.
 */
#include "ui/popups/toast_manager.h"

#include "core/assets/game_assets.h"
#include "core/managers/manager_definition.h"
#include "engine/assets/asset_types.h"
#include "engine/assets/assets.h"
#include "engine/log/log.h"
#include "engine/records/record_json.h"
#include "engine/values/composite_format.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_text.h"
#include "ui/popups/toast_ui.h"

namespace cb {
namespace {

const ManagerRegistration<ToastManager> kToastManagerRow("ToastManager");

// The shape of the table's JSON text, whose outer object holds the rows under "datas".
struct ToastTable {
    std::vector<ToastMessageDataSO> datas;
    FIELDS(datas)
};

}  // namespace

engine::Ref<ToastManager> ToastManager::Find() { return GetManager<ToastManager>(); }

engine::Task<> ToastManager::InitializeAsync() {
    co_await BaseManager::InitializeAsync();
    engine::Assets* assets = GameAssets();
    // Without assets or without the table the cache stays empty: toasts by number then show
    // nothing, while toasts given as text still work.
    auto table = assets ? assets->TryLoad<engine::TextAsset>(kTablePath) : nullptr;
    if (table) LoadRows(table->text);
}

// The old rows go first, so a reload replaces the table and an empty text empties it. The whole
// text is parsed before a row is stored, so a table that fails to read leaves the cache empty, not
// half filled.
void ToastManager::LoadRows(const std::string& tableText) {
    _toastMessageDataCache.clear();
    if (tableText.empty()) return;
    try {
        ToastTable table = engine::ReadJsonText<ToastTable>(tableText);
        for (const ToastMessageDataSO& row : table.datas) _toastMessageDataCache.try_emplace(row.num, row);
    } catch (const std::exception& e) {
        engine::Log::Warn("ToastManager: the toast table did not read: {}", e.what());
    }
}

void ToastManager::Cleanup() {
    ClearAllToasts();
    BaseManager::Cleanup();
}

// ---------------------------------------------------------------- entry points

void ToastManager::ShowToast(int id) { ShowToast(id, {}); }

void ToastManager::ShowToast(int id, const std::vector<std::string>& parameters) {
    if (auto manager = Find()) manager->ShowToastById(id, parameters);
}

// The duration is left unnamed because it is not used; the overload with an icon does keep the
// duration it is given.
void ToastManager::ShowToast(const std::string& message, float, ToastType type) {
    ShowToast(ToastData(message, kPlainToastSeconds, type));
}

void ToastManager::ShowToast(const std::string& message, const std::string& iconSprite, float duration,
                             ToastType type) {
    ShowToast(ToastData(message, iconSprite, duration, type, ToastAnimationStyle::Default));
}

void ToastManager::ShowToast(const ToastData& data) {
    if (auto manager = Find()) manager->ShowToastInternal(data);
}

void ToastManager::ShowSuccess(const std::string& message, float) {
    ShowToast(ToastData(message, kPlainToastSeconds, ToastType::Success));
}

void ToastManager::ShowWarning(const std::string& message, float) {
    ShowToast(ToastData(message, kPlainToastSeconds, ToastType::Warning));
}

// Builds a counter toast that runs between two values. The message holds only the starting value:
// from 1200 to 1500, it is 1200 in the chosen format, and 1500 travels in toValue. A duration of 0
// or less shows nothing, as with the other toasts.
void ToastManager::ShowCombatPowerFromTo(int from, int to, const std::string& iconSprite, float duration,
                                         bool showSign, const std::string& numberFormat) {
    std::string format = numberFormat.empty() ? "N0" : numberFormat;
    std::string message = engine::FormatValue(engine::FormatArg(from), format);
    ToastData data;
    if (!iconSprite.empty()) {
        data = ToastData(message, iconSprite, duration, ToastType::Default, ToastAnimationStyle::CombatPower);
    } else {
        data = ToastData(message, duration, ToastType::Default);
        // This constructor leaves the icon off and the style at Default, so both are set by hand;
        // with iconSprite empty, the template's own icon is shown.
        data.useIcon = true;
        data.animStyle = ToastAnimationStyle::CombatPower;
    }
    data.isNumericCounter = true;
    data.fromValue = from;
    data.toValue = to;
    data.showSign = showSign;
    // Passed on as given, even when empty; "N0" is filled in above just for the message.
    data.numberFormat = numberFormat;
    ShowToast(data);
}

// Only asks the toast to close. The manager holds on to it until OnToastHideCompleted reports the
// end, whereas ClearAllToasts lets go at once.
void ToastManager::HideCurrentToast() {
    auto manager = Find();
    if (manager && manager->_currentToast) manager->_currentToast->ForceClose();
}

void ToastManager::ClearAllToasts() {
    auto manager = Find();
    if (!manager) return;
    if (manager->_currentToast) manager->_currentToast->ForceClose();
    manager->_currentToast = {};
    manager->_toastQueue.clear();
    manager->_isProcessingToast = false;
}

bool ToastManager::HasToastMessage(int id) {
    auto manager = Find();
    return manager && manager->_toastMessageDataCache.count(id) > 0;
}

// Hands out a copy, so the result stays valid when LoadRows later clears the cache.
std::optional<ToastMessageDataSO> ToastManager::GetToastMessageData(int id) {
    auto manager = Find();
    if (!manager) return std::nullopt;
    auto it = manager->_toastMessageDataCache.find(id);
    if (it == manager->_toastMessageDataCache.end()) return std::nullopt;
    return it->second;
}

// ---------------------------------------------------------------- showing

void ToastManager::ShowToastById(int id, const std::vector<std::string>& parameters) {
    auto it = _toastMessageDataCache.find(id);
    // An unknown number is ignored without a log entry.
    if (it == _toastMessageDataCache.end()) return;
    const ToastMessageDataSO& row = it->second;
    // The row holds a text key; its text is filled in here, since the screen shows a given text as it is.
    std::string message = UIText::Get(row.message);
    if (!parameters.empty()) message = UIText::FormatText(message, parameters);
    // A row with duration 0 is shown for 0.1 s; passed on unchanged, the 0 would make
    // ShowToastInternal drop the toast.
    float duration = row.duration > 0 ? row.duration : kDefaultRowSeconds;
    ShowToastInternal(ToastData(message, duration, row.type));
}

void ToastManager::ShowToastInternal(const ToastData& data) {
    if (data.message.empty() || data.duration <= 0) return;
    if (_currentToast) {
        // Raised before the close, so that if the old toast reports its end during it,
        // OnToastHideCompleted returns at once and does not interfere with the replacement.
        // ProcessToastAsync lowers it again.
        _ignoreHideCallback = true;
        _currentToast->ForceCloseImmediate();
        _currentToast = {};
        _isProcessingToast = false;
    }
    ProcessToastAsync(data).Forget();
}

// Takes the data by value, because the caller does not wait and its object may be gone when the
// coroutine resumes. Exceptions are caught here for the same reason: nobody awaits the task, and
// the processing flag must be lowered after a failure too.
engine::Task<> ToastManager::ProcessToastAsync(ToastData data) {
    _isProcessingToast = true;
    _ignoreHideCallback = false;
    try {
        if (auto ui = UIManager::Find()) {
            engine::Ref<ToastUI> toast = co_await ui->ShowAsync<ToastUI>({data});
            if (toast) _currentToast = toast;
        }
    } catch (const std::exception& e) {
        engine::Log::Warn("ToastManager: a toast did not open: {}", e.what());
    }
    _isProcessingToast = false;
}

void ToastManager::OnToastHideCompleted(ToastUI* toast) {
    if (_ignoreHideCallback) return;
    // Only the toast now held is released; a late report from an earlier one leaves its successor
    // in place.
    if (toast && _currentToast.Get() == toast) _currentToast = {};
    if (_toastQueue.empty() || _currentToast || _isProcessingToast) return;
    ToastData next = std::move(_toastQueue.front());
    _toastQueue.pop_front();
    ProcessToastAsync(std::move(next)).Forget();
}

ToastUI* ToastManager::CurrentToast() const { return _currentToast ? _currentToast.Get() : nullptr; }

}  // namespace cb
