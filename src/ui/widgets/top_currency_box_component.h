// The row of up to four balances at the top of a screen. It follows every change of the wallet
// while it is shown, and reads the Ark mode's own purse when a screen of that mode asks for it.
#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "core/features/feature_ref.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "player/currency/currency_type.h"
#include "ui/widgets/cost_ui_component.h"

namespace cb {

class ArkMode;
class CurrencyManager;
struct CurrencyChangedEventData;

class TopCurrencyBoxComponent : public engine::Component {
public:
    static constexpr size_t kSlotCount = 4;

    std::vector<engine::Ref<CostUIComponent>> _slots;
    bool _initializeOnAwake = false;
    std::vector<ECurrencyType> _defaultCurrencyTypes;
    bool _defaultUseArkCurrency = false;
    FIELDS(_slots, _initializeOnAwake, _defaultCurrencyTypes, _defaultUseArkCurrency)

    void Initialize(const std::vector<ECurrencyType>& types, CurrencyManager* currencyManager = nullptr,
                    bool useArkCurrency = false);
    // The strip a screen sets up as it opens: these currencies of the wallet (the one given, or the
    // one found), their amounts then read again.
    void ShowWalletCurrencies(const std::vector<ECurrencyType>& types,
                              CurrencyManager* currencyManager = nullptr);
    // The strip's own currencies, then each currency that a good on the screen is priced in, so
    // that a player sees the balance of every price; up to four.
    void ShowWithPrices(const std::vector<ECurrencyType>& priceCurrencies);
    void InitializeFromInspector(CurrencyManager* currencyManager);
    void AutoInitializeFromInspector() { InitializeFromInspector(nullptr); }
    void Refresh();
    void OnCurrencyChanged(ECurrencyType type);
    void SetSlotCurrencyType(int slotIndex, ECurrencyType type, bool refreshAmount = true,
                             CostUIComponent::ClickCallback onClickCallback = {});
    std::span<const ECurrencyType> GetActiveTypes() const { return _activeTypes; }
    bool UsesArkCurrency() const { return _useArkCurrency; }

private:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override { Unsubscribe(); }
    void Subscribe();
    void Unsubscribe();
    void HandleCurrencyChanged(const CurrencyChangedEventData& data);
    // Whether the purse of the current mode is there to read.
    bool HasSource() const;
    int32_t Balance(ECurrencyType type) const;
    const CurrencyDataSO* Row(ECurrencyType type) const;

    std::vector<ECurrencyType> _activeTypes;
    engine::Ref<CurrencyManager> _currencyManager;
    FeatureRef<ArkMode> _arkManager;
    bool _useArkCurrency = false;
    bool _isSubscribed = false;
};

}  // namespace cb
