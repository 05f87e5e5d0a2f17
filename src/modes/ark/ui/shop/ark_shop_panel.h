// The Ark shop tab: the four paid draws (the normal draw for Ark gold or a rare key, the special
// draw for Ark gems or an epic key; the gold and gem draws only after twenty stages) with their
// rates, the stage-skip package for a player whose last season went beyond stage 180, the module
// package offer, two fixed item cells, and the shop rows in two lists (the revive injections
// apart). It rebuilds everything each time it is shown.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "engine/tasks/task.h"
#include "engine/templates/template_ref.h"
#include "player/currency/currency_type.h"

namespace engine {
class Button;
class Node;
class UiText;
}  // namespace engine

namespace cb {

class ArkManager;
class InputDismissTooltip;
class ItemDisplayComponent;
class RedDotComponent;
struct ArkModulePackagePurchasedEventData;
struct CurrencyChangedEventData;

class ArkShopPanel : public engine::Component {
public:
    // The first stage id from which the Ark gold and gem draws are offered: twenty stages cleared.
    static constexpr int32_t UNLOCK_STAGE = 6021;
    static constexpr int32_t kSkipOfferAbove = 180;
    static constexpr int32_t kSkipLeastTarget = 90;

    engine::Ref<engine::Button> _normalGoldBtn, _normalKeyBtn, _specialGemBtn, _specialKeyBtn;
    engine::Ref<engine::UiText> _normalGoldText, _normalKeyText, _specialGemText, _specialKeyText;
    engine::Ref<RedDotComponent> _normalGoldRedDot, _normalKeyRedDot, _specialGemRedDot, _specialKeyRedDot;
    engine::Ref<engine::Node> _goldGemLockOverlay;
    engine::Ref<engine::Button> _normalGachaRateBtn, _specialGachaRateBtn;
    engine::Ref<engine::Node> _shopContent;
    engine::TemplateRef _shopItemTemplate;
    engine::Ref<engine::Node> _reviveShopContent;
    engine::TemplateRef _reviveShopItemTemplate;
    engine::Ref<engine::Node> _tooltipObject;
    engine::Ref<engine::UiText> _tooltipText;
    engine::Ref<engine::Button> _tooltipCloseBtn;
    engine::Ref<engine::Button> _skipPackageToolTipBtn;
    engine::Ref<InputDismissTooltip> _skipPackageToolTip;
    engine::Ref<engine::Button> _skipPackageDummyButton;
    engine::Ref<engine::Node> _skipPackageDescriptionOverlay;
    engine::Ref<engine::Node> _skipPackageSectionRoot;
    engine::Ref<engine::UiText> _skipPackageDescriptionText, _skipPackagePriceText;
    engine::Ref<engine::Node> _modulePackage;
    engine::Ref<ItemDisplayComponent> _arkGemDisplay, _arkEpicKeyDisplay;
    std::vector<engine::Ref<engine::Node>> _layoutRebuildTargets;
    FIELDS(_normalGoldBtn, _normalKeyBtn, _specialGemBtn, _specialKeyBtn, _normalGoldText, _normalKeyText,
           _specialGemText, _specialKeyText, _normalGoldRedDot, _normalKeyRedDot, _specialGemRedDot,
           _specialKeyRedDot, _goldGemLockOverlay, _normalGachaRateBtn, _specialGachaRateBtn, _shopContent,
           _shopItemTemplate, _reviveShopContent, _reviveShopItemTemplate, _tooltipObject, _tooltipText,
           _tooltipCloseBtn, _skipPackageToolTipBtn, _skipPackageToolTip, _skipPackageDummyButton,
           _skipPackageDescriptionOverlay, _skipPackageSectionRoot, _skipPackageDescriptionText,
           _skipPackagePriceText, _modulePackage, _arkGemDisplay, _arkEpicKeyDisplay, _layoutRebuildTargets)

    void Init();
    void UpdateUI();
    void RefreshAfterSkipPackage();
    void TryGacha(int32_t gachaIndex, ECurrencyType currency);
    void OpenNormalGachaRatePopup();
    void OpenSpecialGachaRatePopup();
    void InitShop();
    void InitReviveShop();
    void SetupStaticDisplays();
    void UpdateCurrencyTexts();
    void UpdateSkipPackageUI();
    void UpdateSkipPackagePriceText(bool purchased);
    void OnSkipPackageButtonClicked();
    void OnSkipPackageToolTip();
    void ShowTooltip(const std::string& text);
    void CloseTooltip();
    void EvaluateModulePackageVisibility();
    bool IsModulePackageCurrentlyVisible() const;
    void RefreshModulePackageView();
    void InitializeRedDots();

    // The skip package: offered above a best of 180, bringing the player to half of it (at least 90).
    struct SkipOffer {
        bool offered = false;
        int32_t targetStage = kSkipLeastTarget;
    };
    static SkipOffer DescribeSkipOffer(bool purchased, int32_t previousBest);

private:
    void OnEnable() override;
    void OnDisable() override;
    void SetupButtons();
    void OnCurrencyChanged(const CurrencyChangedEventData& data);
    void OnModulePackageChanged();
    void OnModulePackagePurchased(const ArkModulePackagePurchasedEventData& bought);
    void BuildList(engine::Node* parent, const engine::TemplateRef& itemTemplate, bool reviveRows);
    engine::Task<> RebuildLayoutsDeferred();
    void RebuildLayouts();

    engine::Ref<ArkManager> _arkManager;
};

}  // namespace cb
