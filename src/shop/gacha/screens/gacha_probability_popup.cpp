/*
 * Shows the draw chances of a chip box as rows in one popup that serves every box. Opening stores
 * the box and picks the normal tab; picking a tab restyles the tab widgets and then rebuilds the
 * rows from the box's configuration weights. The pity tab runs the same calculation with a higher
 * lowest rarity, so both tabs share one path. The box, the tab flag and the list of row nodes last
 * between calls, and the old rows are destroyed before a rebuild and on closing.
 */
#include "shop/gacha/screens/gacha_probability_popup.h"

#include <array>
#include <utility>

#include "core/managers/managers.h"
#include "core/text/localization_manager.h"
#include "engine/log/log.h"
#include "engine/scene/node.h"
#include "engine/templates/template_library.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_text.h"
#include "engine/values/enum_names.h"
#include "services/audio/audio_utils.h"
#include "shop/gacha/gacha_manager.h"
#include "shop/gacha/screens/gacha_probability_item_ui.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/widgets/destroy_all.h"

namespace cb {

REGISTER_SCREEN(GachaProbabilityPopup);

namespace {

constexpr const char* kRareBoxTitle = "gacha_name_1";
constexpr const char* kEpicBoxTitle = "gacha_name_2";
constexpr const char* kPityGuide = "gacha_prob_guide_pity";

// Indexed by the numeric value of EChipRarityType, so the keys must stay in the enum's order.
constexpr std::array<const char*, 7> kRarityNameKeys = {
    "randomchip_common_name",   "randomchip_uncommon_name",  "randomchip_rare_name",
    "randomchip_epic_name",     "randomchip_legendary_name", "randomchip_mythic_name",
    "randomchip_transcend_name"};

// Pairs each weight column with its rarity, lowest first, and the rows on screen keep this order.
// The Transcend weight comes from the column named specialWeight.
std::array<std::pair<EChipRarityType, int32_t>, 7> Weights(const GachaConfigDataSO& row) {
    return {{{EChipRarityType::Common, row.commonWeight},
             {EChipRarityType::Uncommon, row.uncommonWeight},
             {EChipRarityType::Rare, row.rareWeight},
             {EChipRarityType::Epic, row.epicWeight},
             {EChipRarityType::Legendary, row.legendaryWeight},
             {EChipRarityType::Mythic, row.mythicWeight},
             {EChipRarityType::Transcend, row.specialWeight}}};
}

}  // namespace

void GachaProbabilityPopup::ShowProbabilityPopup(EGachaType gachaType) {
    if (auto ui = UIManager::Find()) ui->Show<GachaProbabilityPopup>({gachaType});
}

void GachaProbabilityPopup::HideProbabilityPopup() {
    if (auto ui = UIManager::Find()) ui->Hide<GachaProbabilityPopup>();
}

void GachaProbabilityPopup::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
    for (engine::Button* button : {_closeButton.Get(), _backgroundCloseButton.Get()})
        if (button) button->OnClick(this, &GachaProbabilityPopup::OnCloseClicked);
    if (_normalTabButton) _normalTabButton->OnClick(this, &GachaProbabilityPopup::SelectNormalTab);
    if (_pityTabButton) _pityTabButton->OnClick(this, &GachaProbabilityPopup::SelectPityTab);
}

// Without a box the popup shows the box it showed last.
void GachaProbabilityPopup::Opened(const UIParams& params) {
    UIBase::Opened(params);
    if (const auto* box = params.Get<EGachaType>(0)) _currentGachaType = *box;
    // Has to come before SelectTab, which ends in UpdateProbabilityDisplay; without a manager that
    // method returns at once and no rows are drawn.
    _gachaManager = Managers::Find<GachaManager>();
    SelectTab(false);
}

void GachaProbabilityPopup::SelectTab(bool pity) {
    _isPityTab = pity;
    if (_normalTabText) _normalTabText->color = pity ? TabInactivated : TabActivated;
    if (_pityTabText) _pityTabText->color = pity ? TabActivated : TabInactivated;
    // The indicator is drawn under the normal tab; mirrored, it lies under the other one.
    if (_tabIndicatorImage) {
        // The x scale is set to 1 or -1 outright instead of being negated, so choosing the same
        // tab twice leaves the indicator in place.
        const engine::Vec2 scale = _tabIndicatorImage->LocalScale();
        _tabIndicatorImage->SetLocalScale({pity ? -1.0f : 1.0f, scale.y});
    }
    if (_contentBgRect) {
        // Only the y part changes: with the default fields it is -385 on the normal tab and -460
        // on the pity tab, where the guide text is shown as well.
        const engine::Vec2 offset = _contentBgRect->spec.OffsetMax();
        _contentBgRect->spec.SetOffsetMax({offset.x, pity ? -_pityTabContentTop : -_normalTabContentTop});
    }
    UpdateProbabilityDisplay();
}

void GachaProbabilityPopup::UpdateProbabilityDisplay() {
    if (!_gachaManager) return;
    // Cleared ahead of the configuration lookup, so a box without a configuration row shows an
    // empty list and not the rates of the box before it.
    DestroyRows();
    if (_titleText)
        _titleText->SetText(LocalizationManager::GetLocalizedText(
            _currentGachaType == EGachaType::Rare ? kRareBoxTitle : kEpicBoxTitle));
    if (_guideText) {
        _guideText->GetNode()->SetActive(_isPityTab);
        if (_isPityTab)
            _guideText->SetText(LocalizationManager::GetLocalizedTextFormat(
                kPityGuide, GachaManager::GUARANTEED_GACHA_COUNT));
    }
    const auto& configs = _gachaManager->GachaConfigs();
    auto row = configs.find(_currentGachaType);
    if (row == configs.end()) return;
    const EChipRarityType lowest =
        _isPityTab ? GachaManager::GetGuaranteedRarity(_currentGachaType) : EChipRarityType::Common;
    DisplayProbabilities(CalculateProbabilities(row->second, lowest));
}

std::vector<GachaProbabilityPopup::ProbabilityData> GachaProbabilityPopup::CalculateProbabilities(
    const GachaConfigDataSO& row, EChipRarityType lowestRarity) {
    // The sum takes in only the rarities from the lowest up, so the chances are shares of what can
    // be drawn on that tab. With weights of 70 for Common, 20 for Rare and 10 for Epic, a lowest
    // of Common gives 70, 20 and 10 percent; a lowest of Rare gives a sum of 30, and so about 66.7
    // and 33.3 percent.
    const auto weights = Weights(row);
    int32_t sum = 0;
    for (const auto& [rarity, weight] : weights)
        if (rarity >= lowestRarity) sum += weight;
    std::vector<ProbabilityData> rates;
    // Nothing in range has weight, and the division below would be by zero.
    if (sum == 0) return rates;
    for (const auto& [rarity, weight] : weights) {
        if (rarity < lowestRarity || weight < 1) continue;
        rates.push_back({rarity, RarityDisplayName(rarity),
                         static_cast<float>(weight) / static_cast<float>(sum) * 100.0f});
    }
    return rates;
}

std::string GachaProbabilityPopup::RarityDisplayName(EChipRarityType rarity) {
    // A negative enum value becomes a huge size_t, so the single bound check covers both ends and
    // falls back to the enum's own name.
    const auto index = static_cast<size_t>(rarity);
    if (index >= kRarityNameKeys.size()) return std::string(engine::EnumName(rarity));
    return LocalizationManager::GetLocalizedText(kRarityNameKeys[index]);
}

// A row that fails to set up stays as it was made; the others still follow.
void GachaProbabilityPopup::DisplayProbabilities(const std::vector<ProbabilityData>& rates) {
    if (!_probabilityContainer || _rowTemplate.empty() || rates.empty()) return;
    for (const ProbabilityData& rate : rates) {
        engine::Node* node =
            engine::TemplateLibrary::Main().Instantiate(_rowTemplate, _probabilityContainer.Get());
        if (!node) continue;
        // Recorded before the component is looked up, so a node without one is still destroyed
        // along with the other rows.
        _probabilityItems.emplace_back(node);
        auto* item = node->GetComponent<GachaProbabilityItemUI>();
        if (!item) continue;
        try {
            item->Setup(rate.displayName, rate.probability, rate.rarityType);
        } catch (const std::exception& error) {
            engine::Log::Warn("a rates row did not set up: {}", error.what());
        }
    }
}

void GachaProbabilityPopup::DestroyRows() { DestroyAll(_probabilityItems); }

void GachaProbabilityPopup::OnCloseClicked() {
    AudioUtils::PlayButtonClick(1);
    HideProbabilityPopup();
}

void GachaProbabilityPopup::Closed(const UIParams& params) {
    DestroyRows();
    UIBase::Closed(params);
}

}  // namespace cb
