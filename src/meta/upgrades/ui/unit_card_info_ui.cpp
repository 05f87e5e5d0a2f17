/*
 * Fills a popup with one unit's name, level and cards, the cards grouped under a title for each
 * rank. OpenedAsync takes the unit from the first parameter, and ShowUnitCardInfo then writes the
 * header and loads the list, which is sorted, split by rank, cloned from templates and scrolled to
 * the top. The cloned nodes are remembered so that a reload or a close can destroy them. For the
 * Marine the bottom tab bar is hidden while the popup is open, and the _opened flag ties that
 * hiding to the restoring on close.
 */
#include "meta/upgrades/ui/unit_card_info_ui.h"

#include <map>

#include "battle/cards/card_data_so.h"
#include "battle/cards/card_manager.h"
#include "battle/cards/ui/card_info_panels.h"
#include "battle/cards/ui/unit_card_item.h"
#include "battle/damage/damage_calculation_manager.h"
#include "core/assets/resource_utility.h"
#include "core/managers/managers.h"
#include "core/text/text_utility.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "engine/values/stable_sort.h"
#include "meta/upgrades/card_visual_config.h"
#include "meta/upgrades/hero_upgrade_manager.h"
#include "meta/upgrades/unit_upgrade_manager.h"
#include "services/audio/audio_utils.h"
#include "ui/framework/bottom_tab_hud.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_text.h"

namespace cb {

REGISTER_COMPONENT(UnitCardInfoRankTitle, "_rankIcon");
REGISTER_SCREEN(UnitCardInfoUI, "_unitNameText", "_unitLevelText", "_closeButton", "_rankContainer",
                "_rankTitleTemplate", "_rankSectionTemplate", "_cardItemTemplate", "_scrollRect");

namespace {
// Counted in frames; ScrollToTop waits this long before it sets the position.
constexpr int kScrollWaitFrames = 2;
}  // namespace

void UnitCardInfoRankTitle::SetupRankIcon(int32_t rank) {
    if (!_rankIcon) return;
    const std::string path = CardVisualConfig::GetRankIconPath(rank);
    // The sprite is loaded once as a test, so a rank whose icon cannot be found gets an empty name
    // and not a path that leads nowhere.
    _rankIcon->SetSprite(ResourceUtility::LoadSprite(path) ? path : std::string());
}

// Fallback for FillHeader when the unit has no name key and there is no damage manager. A unit not
// listed here gets its enum name.
std::string UnitCardInfoUI::DefaultUnitName(EUnitType unitType) {
    switch (unitType) {
        case EUnitType::Marine:
            return "마린";
        case EUnitType::Turret:
            return "터렛";
        case EUnitType::Archon:
            return "아콘";
        case EUnitType::DrFrost:
            return "닥터 프로스트";
        case EUnitType::Marauder:
            return "마라우더";
        case EUnitType::Templer:
            return "템플러";
        case EUnitType::Dragoon:
            return "드라군";
        case EUnitType::Vessel:
            return "베슬";
        case EUnitType::Carrier:
            return "캐리어";
        default:
            return engine::EnumName(unitType);
    }
}

void UnitCardInfoUI::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
    uiOptions.isActiveOnLoad = true;
    uiOptions.isDestroyOnHide = true;
    _cardManager = CardManager::Find();
    _unitUpgradeManager = Managers::Find<UnitUpgradeManager>();
    _heroUpgradeManager = Managers::Find<HeroUpgradeManager>();
    _damageCalculationManager = Managers::Find<DamageCalculationManager>();
    if (_closeButton) {
        // Handlers already on the button are dropped first, so one click closes the popup once.
        _closeButton->onClick.Clear();
        _closeButton->OnClick(this, &UnitCardInfoUI::OnCloseClicked);
    }
}

engine::Task<> UnitCardInfoUI::OpenedAsync(UIParams params) {
    co_await UIBase::OpenedAsync(params);
    if (_opened) co_return;
    // Set before the list is built, so a second call that arrives during the build returns at the
    // check above.
    _opened = true;
    if (const EUnitType* unit = params.Get<EUnitType>(0)) co_await ShowUnitCardInfo(*unit);
    // The list may have closed while it was building; a bar hidden now would stay gone.
    if (_currentUnitType == EUnitType::Marine && _opened && IsOpenAndActive()) SetTabBarShown(false);
}

engine::Task<> UnitCardInfoUI::ClosedAsync(UIParams params) {
    // The old value is kept because the flag must drop before the first wait: an OpenedAsync still
    // building then sees false and leaves the bar alone. A close with no opening before it does
    // not touch the bar.
    const bool wasOpened = _opened;
    _opened = false;
    co_await UIBase::ClosedAsync(params);
    if (_currentUnitType == EUnitType::Marine && wasOpened) SetTabBarShown(true);
    ClearList();
}

// The bar's root stays active, so that the screen manager keeps it as the open bar; its parts step
// aside.
void UnitCardInfoUI::SetTabBarShown(bool shown) {
    auto ui = UIManager::Find();
    BottomTabHUD* bar = ui ? ui->IsOpened<BottomTabHUD>() : nullptr;
    if (!bar) return;
    for (engine::Node* part : bar->GetNode()->Children()) part->SetActive(shown);
}

void UnitCardInfoUI::OnCloseClicked() {
    AudioUtils::RequestPlaySFXUnscaled("ButtonClick");
    if (auto ui = UIManager::Find()) ui->Hide<UnitCardInfoUI>();
}

engine::Task<> UnitCardInfoUI::ShowUnitCardInfo(EUnitType unitType) {
    _currentUnitType = unitType;
    FillHeader();
    co_await LoadCardList();
}

// The Marine's level is the hero's rank ID. Without the hero manager the Marine is looked up like
// any other unit, and with neither manager the level is 1.
int32_t UnitCardInfoUI::CurrentLevel() const {
    if (_currentUnitType == EUnitType::Marine && _heroUpgradeManager)
        return _heroUpgradeManager->CurrentRankID();
    if (_unitUpgradeManager) return _unitUpgradeManager->GetUnitLevel(_currentUnitType);
    return 1;
}

void UnitCardInfoUI::FillHeader() {
    // A unit row holds the unit's English name; the unit's name text says it in the player's language.
    std::string name;
    if (TextUtility::UnitNameKey(_currentUnitType))
        name = TextUtility::GetUnitName(_currentUnitType);
    else
        name =
            UIText::Get(_damageCalculationManager ? _damageCalculationManager->GetUnitName(_currentUnitType)
                                                  : DefaultUnitName(_currentUnitType));
    if (_unitNameText) _unitNameText->SetText(name);
    if (_unitLevelText)
        _unitLevelText->SetText(UIText::Format("unit_level_format", {std::to_string(CurrentLevel())}));
}

// Destroying the rank sections takes their card rows along, since the rows are cloned as children
// of a section. The item list therefore only needs emptying.
void UnitCardInfoUI::ClearList() {
    for (auto& node : _createdRankSections)
        if (node) node->DestroyImmediate();
    _createdRankSections.clear();
    _createdCardItems.clear();
    _cardDisplayData.clear();
}

engine::Task<> UnitCardInfoUI::LoadCardList() {
    if (!_cardManager) co_return;
    ClearList();
    const auto cards = _cardManager->GetUnitCards(_currentUnitType);
    if (cards.empty()) co_return;
    std::vector<UnitCardDisplayData> models;
    for (const CardDataSO* card : cards) {
        if (!card) continue;
        UnitCardDisplayData model;
        model.CardData = card;
        model.IsUnlocked = _cardManager->IsCardUnlocked(card, _currentUnitType);
        model.RequiredLevel = card->unitLevelLimit;
        model.CardType = card->cardType;
        model.Rank = card->cardRank;
        model.HasChainRelation = card->cardType == ECardType::Chain;
        model.HasCombineRelation = card->cardType == ECardType::Combo;
        if (model.HasChainRelation)
            model.RelatedCards =
                _cardManager->GetChainDisplayCards(card, _cardManager->DetectChainPattern(card));
        if (model.HasCombineRelation) model.RelatedCards = _cardManager->GetCombineRelatedCards(card);
        models.push_back(std::move(model));
    }
    // The sort is stable, so cards of equal type order keep the order in which the card manager
    // returned them. The grouping below appends in this order, so each rank inherits it.
    engine::StableSortBy(models, [](const UnitCardDisplayData& model) {
        return CardVisualConfig::GetCardTypeSortOrder(model.CardType);
    });
    _cardDisplayData = models;
    std::map<int32_t, std::vector<UnitCardDisplayData>> byRank;
    for (const UnitCardDisplayData& model : models)
        if (model.Rank > 0) byRank[model.Rank].push_back(model);
    for (auto& [rank, group] : byRank) co_await CreateRankSection(rank, group);
    co_await ScrollToTop();
}

engine::Task<> UnitCardInfoUI::CreateRankSection(int32_t rank, std::vector<UnitCardDisplayData> cards) {
    // Without either rank template or the container nothing is built for the rank. A missing card
    // template still leaves the title and an empty section.
    if (!_rankTitleTemplate || !_rankSectionTemplate || !_rankContainer) co_return;
    engine::Node* title = _rankTitleTemplate->Clone(_rankContainer.Get());
    title->SetActive(true);
    if (auto* rankTitle = title->GetComponent<UnitCardInfoRankTitle>()) rankTitle->SetupRankIcon(rank);
    _createdRankSections.emplace_back(title);
    engine::Node* section = _rankSectionTemplate->Clone(_rankContainer.Get());
    section->SetActive(true);
    // Title and section are recorded separately, so three ranks leave six nodes for ClearList.
    _createdRankSections.emplace_back(section);
    for (const UnitCardDisplayData& model : cards) {
        if (!_cardItemTemplate) continue;
        engine::Node* row = _cardItemTemplate->Clone(section);
        row->SetActive(true);
        auto* item = row->GetComponent<UnitCardItem>();
        if (!item) continue;
        item->Initialize(model, this);
        item->UpdateCardTextColor();
        _createdCardItems.emplace_back(item);
    }
}

engine::Task<> UnitCardInfoUI::ScrollToTop() {
    if (!_scrollRect) co_return;
    try {
        co_await engine::Frames(kScrollWaitFrames, DestroyToken());
    } catch (const engine::TaskCanceled&) {
        // The wait is bound to the destroy token, so cancellation means the screen is going away.
        // Returning here keeps its members untouched and the exception out of the awaiting
        // LoadCardList.
        co_return;
    }
    // Checked again because the popup may have closed during the wait. A vertical value of 1 is
    // the top of the list.
    if (IsOpenAndActive() && _scrollRect) _scrollRect->SetNormalizedPosition(1, 1);
}

void UnitCardInfoUI::ShowCardDetail(const UnitCardDisplayData& card) {
    if (!card.CardData) return;
    SelectedCardsInfoPanel::OpenCardDetail(card);
}

}  // namespace cb
