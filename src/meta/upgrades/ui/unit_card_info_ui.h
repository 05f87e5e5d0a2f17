// Every in-battle card of one unit (the hero or a battle unit), in sections by card rank, marking
// which ones the unit's lobby level already unlocks; a tap opens the card's detail. For the hero
// the lobby's tab bar is hidden while the list is open.
#pragma once
#include <vector>

#include "battle/cards/ui/unit_card_display_data.h"
#include "core/data/shared_enums.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Button;
class Node;
class ScrollView;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

class CardManager;
class DamageCalculationManager;
class HeroUpgradeManager;
class UnitCardItem;
class UnitUpgradeManager;

// The title of one rank section: the rank's badge.
class UnitCardInfoRankTitle : public engine::Component {
public:
    engine::Ref<engine::UiImage> _rankIcon;
    FIELDS(_rankIcon)
    void SetupRankIcon(int32_t rank);
};

class UnitCardInfoUI : public UIBase, public ICardDetailDisplay {
public:
    engine::Ref<engine::UiText> _unitNameText, _unitLevelText;
    engine::Ref<engine::Button> _closeButton;
    engine::Ref<engine::Node> _rankContainer, _rankTitleTemplate, _rankSectionTemplate, _cardItemTemplate;
    engine::Ref<engine::ScrollView> _scrollRect;
    FIELDS(_unitNameText, _unitLevelText, _closeButton, _rankContainer, _rankTitleTemplate,
           _rankSectionTemplate, _cardItemTemplate, _scrollRect)

    engine::Task<> OpenedAsync(UIParams params) override;
    engine::Task<> ClosedAsync(UIParams params) override;
    engine::Task<> ShowUnitCardInfo(EUnitType unitType);
    void ShowCardDetail(const UnitCardDisplayData& card) override;

    // The built-in display name of a unit, without the damage calculator.
    static std::string DefaultUnitName(EUnitType unitType);

private:
    void OnCreate() override;
    void OnCloseClicked();
    void FillHeader();
    int32_t CurrentLevel() const;
    engine::Task<> LoadCardList();
    engine::Task<> CreateRankSection(int32_t rank, std::vector<UnitCardDisplayData> cards);
    engine::Task<> ScrollToTop();
    void ClearList();
    void SetTabBarShown(bool shown);

    EUnitType _currentUnitType = EUnitType::Marine;
    std::vector<UnitCardDisplayData> _cardDisplayData;
    std::vector<engine::Ref<engine::Node>> _createdRankSections;
    std::vector<engine::Ref<UnitCardItem>> _createdCardItems;
    engine::Ref<CardManager> _cardManager;
    engine::Ref<UnitUpgradeManager> _unitUpgradeManager;
    engine::Ref<HeroUpgradeManager> _heroUpgradeManager;
    engine::Ref<DamageCalculationManager> _damageCalculationManager;
    // The opening's set-up runs once however often the base calls it.
    bool _opened = false;
};

}  // namespace cb
