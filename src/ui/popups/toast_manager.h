// Takes every toast request of the game. One toast is on screen at a time: a new one replaces the
// shown one at once. The plain-text forms always hold 0.2 s whatever duration is passed; the
// predefined toasts come from a small table addressed by number.
//
//     ToastManager::ShowToast(12);                       // "Not enough gems"
//     ToastManager::ShowToast(UIText::Get("ui_locked"), 1, ToastType::Warning);
#pragma once
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/managers/base_manager.h"
#include "engine/object/ref.h"
#include "ui/popups/toast_data.h"

namespace cb {

class ToastUI;

class ToastManager : public BaseManager {
public:
    static constexpr float kPlainToastSeconds = 0.2f;
    static constexpr float kDefaultRowSeconds = 0.1f;
    static constexpr std::string_view kTablePath = "tables/ui/ToastMessageData";

    static engine::Ref<ToastManager> Find();

    engine::Task<> InitializeAsync() override;
    void Cleanup() override;

    static void ShowToast(int id);
    static void ShowToast(int id, const std::vector<std::string>& parameters);
    static void ShowToast(const std::string& message, float duration, ToastType type);
    static void ShowToast(const std::string& message, const std::string& iconSprite, float duration,
                          ToastType type);
    static void ShowToast(const ToastData& data);
    static void ShowSuccess(const std::string& message, float duration);
    static void ShowWarning(const std::string& message, float duration);
    static void ShowCombatPowerFromTo(int from, int to, const std::string& iconSprite, float duration,
                                      bool showSign, const std::string& numberFormat);
    static void HideCurrentToast();
    static void ClearAllToasts();
    static bool HasToastMessage(int id);
    static std::optional<ToastMessageDataSO> GetToastMessageData(int id);

    void ShowToastById(int id, const std::vector<std::string>& parameters = {});
    // Rows read from a table text ({"datas": [...]}); the first row of a number wins.
    void LoadRows(const std::string& tableText);
    // Called by the toast screen when its exit has played.
    void OnToastHideCompleted(ToastUI* toast);
    ToastUI* CurrentToast() const;

private:
    void ShowToastInternal(const ToastData& data);
    engine::Task<> ProcessToastAsync(ToastData data);

    engine::Ref<ToastUI> _currentToast;
    std::deque<ToastData> _toastQueue;
    bool _isProcessingToast = false;
    bool _ignoreHideCallback = false;
    std::map<int, ToastMessageDataSO> _toastMessageDataCache;
};

}  // namespace cb
