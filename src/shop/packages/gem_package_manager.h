// The gem packages: store products of one currency, offered in a rotating window that starts when
// the player closes the beginner training on its seventh day or later. The popup may come back by
// chance when the gem shop closes, in a window in which it was already shown. Its state is the one
// record of kind GemPackage.
#pragma once
#include <string>
#include <vector>

#include "shop/packages/windowed_package_manager.h"

namespace cb {

class GemPackageManager : public WindowedPackageManager<GemPackageSO> {
public:
    static constexpr std::string_view SO_RESOURCE_PATH = "ScriptableObjects/GemPackage";
    static constexpr int32_t FIRST_APPEARANCE_DAY = 7;
    static constexpr int32_t kDefaultActiveHours = 24;
    static constexpr int32_t kDefaultCooldownHours = 12;
    static constexpr float kDefaultRespawnChance = 0.3f;
    static constexpr float kFailureToastSeconds = 2;

    GemPackageManager()
        : WindowedPackageManager(ESaveDataType::GemPackage, kDefaultActiveHours, kDefaultCooldownHours) {}

    engine::Task<> InitializeAsync() override;
    void Cleanup() override;

    bool CanPurchase(const GemPackageSO& row) const override;
    float GetRespawnChance() const;
    // Starts the store purchase of the offer; a failure with a message shows it.
    void Purchase(const std::string& productId);
    // Records the popup for this window and queues it.
    void ShowPopup();
    void OnNewbieTrainingUIClosed();
    void OnGemShopUIClosed();

private:
    bool Qualifies(const GemPackageSO& row) const override { return !IsPurchaseLimitReached(row.productId); }
    void GrantRewards(const GemPackageSO& row) override;
    void ActivateFirstWindow();
};

}  // namespace cb
