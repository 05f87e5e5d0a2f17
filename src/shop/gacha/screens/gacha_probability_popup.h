// The rates of a chip box, worked out from its configuration weights: one tab with the chance of
// every rarity, one with the chances of a guaranteed draw (every tenth draw without a chip of the
// box's rarity), which keeps the weights of the guaranteed rarities only.
#pragma once
#include <string>
#include <vector>

#include "core/events/event_payloads.h"
#include "engine/math/color.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "player/tables/currency_tables.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Button;
class Node;
class RectTransform;
class UiText;
}  // namespace engine

namespace cb {

class GachaManager;
struct GachaConfigDataSO;

class GachaProbabilityPopup : public UIBase {
public:
    struct ProbabilityData {
        EChipRarityType rarityType = EChipRarityType::Common;
        std::string displayName;
        float probability = 0;  // percent
    };

    static constexpr engine::Color TabActivated{1, 1, 1, 1};
    static constexpr engine::Color TabInactivated{1, 1, 1, 0.23137255f};

    engine::Ref<engine::UiText> _titleText, _guideText;
    engine::Ref<engine::Button> _normalTabButton, _pityTabButton;
    engine::Ref<engine::UiText> _normalTabText, _pityTabText;
    engine::Ref<engine::Node> _tabIndicatorImage;
    engine::Ref<engine::RectTransform> _contentBgRect;
    engine::Ref<engine::Button> _closeButton, _backgroundCloseButton;
    engine::Ref<engine::Node> _probabilityContainer;
    std::string _rowTemplate = "GachaProbabilityItemUI";
    float _normalTabContentTop = 385;
    float _pityTabContentTop = 460;
    FIELDS(_titleText, _guideText, _normalTabButton, _pityTabButton, _normalTabText, _pityTabText,
           _tabIndicatorImage, _contentBgRect, _closeButton, _backgroundCloseButton, _probabilityContainer,
           _rowTemplate, _normalTabContentTop, _pityTabContentTop)

    static void ShowProbabilityPopup(EGachaType gachaType);
    static void HideProbabilityPopup();

    // The chance of every rarity at or above the lowest, in ascending order, leaving out the
    // rarities without weight; empty when nothing at or above the lowest has weight.
    static std::vector<ProbabilityData> CalculateProbabilities(const GachaConfigDataSO& row,
                                                               EChipRarityType lowestRarity);
    static std::string RarityDisplayName(EChipRarityType rarity);

    void SelectTab(bool pity);
    size_t RowCount() const { return _probabilityItems.size(); }

private:
    void OnCreate() override;
    void Opened(const UIParams& params) override;
    void Closed(const UIParams& params) override;
    void SelectNormalTab() { SelectTab(false); }
    void SelectPityTab() { SelectTab(true); }
    void UpdateProbabilityDisplay();
    void DisplayProbabilities(const std::vector<ProbabilityData>& rates);
    void DestroyRows();
    void OnCloseClicked();

    engine::Ref<GachaManager> _gachaManager;
    EGachaType _currentGachaType = EGachaType::Rare;
    bool _isPityTab = false;
    std::vector<engine::Ref<engine::Node>> _probabilityItems;
};

}  // namespace cb
