// The enchant package: a one-time offer for young accounts that struggle. The first qualifying
// defeat (an account of at most 14 days, level 4 or more, at or past the package's stage, never a
// revival buyer) switches it on for its hours; the lobby shows its icon and its popup once, and a
// closed popup keeps the offers quiet for the rest of that server day. Its state is the one record
// of kind EnchantPackage.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/managers/base_manager.h"
#include "engine/signals/signal.h"
#include "engine/values/date_time.h"
#include "engine/values/ordered_map.h"
#include "shop/packages/enchant_package_data.h"

namespace cb {

struct GameOverEventData;

class EnchantPackageManager : public BaseManager {
public:
    static constexpr std::string_view JSON_PATH = "JsonFiles/EnchantPackageData";
    static constexpr double NEW_USER_MAX_ACCOUNT_AGE_DAYS = 14;
    static constexpr int32_t REQUIRED_LEVEL = 4;
    static constexpr double ENDING_REMINDER_HOURS = 24;

    engine::Task<> InitializeAsync() override;
    void Cleanup() override;

    const std::vector<std::string>& GetAllProductIds() const { return _productIds; }
    const EnchantPackageProduct* GetProduct(const std::string& productId) const;
    const std::vector<EnchantPackageReward>& GetRewards(const std::string& productId) const;
    // Only the first product of the table is ever switched on and shown.
    const std::string* GetPrimaryProductId() const;
    const EnchantPackageProduct* GetPrimaryProduct() const;

    void OnGameOver(const GameOverEventData& data);
    void TryActivate(int32_t failedStageId);
    // Activated, not bought, and the server time inside the offer's window.
    bool IsActive() const;
    bool IsPurchased() const { return _saveData->purchased; }
    engine::TimeSpan GetRemainingTime() const;

    bool ShouldShowFirstPopup() const;
    void MarkFirstPopupShown();
    bool ShouldShowEndingReminder() const;
    void MarkEndingReminderShown();
    void MarkPopupClosed();
    bool IsSuppressedToday() const;
    void MarkFullPopupDay();

    // The grant of a paid order, once for the whole table.
    void PurchasePackage(const std::string& productId);
    const std::shared_ptr<EnchantPackageSaveData>& GetSaveData() const { return _saveData; }
    void LoadFromSaveData(std::shared_ptr<EnchantPackageSaveData> record) {
        if (record) _saveData = std::move(record);
    }

    // Tests hand the rows over instead of the packed ones.
    void SetRows(std::vector<EnchantPackageRaw> rows);

    engine::Signal<std::string> OnActivated;

private:
    void GroupByProduct(std::vector<EnchantPackageRaw> rows);
    bool IsWithinNewUserWindow() const;
    bool HasRevivalPurchaseHistory() const;
    void Activate(const EnchantPackageProduct& product);
    engine::DateTime GetServerNow() const;
    void Save();

    std::map<std::string, EnchantPackageProduct> _products;
    std::vector<std::string> _productIds;
    std::shared_ptr<EnchantPackageSaveData> _saveData = std::make_shared<EnchantPackageSaveData>();
    bool _rowsGiven = false;
};

}  // namespace cb
