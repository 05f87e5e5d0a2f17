// Tour samples of the item screens: the player's own chips, equipment and relics (the late
// account holds many of each), opened as the inventory, the workshop and the draws open them.
#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "core/managers/managers.h"
#include "driver/tour_samples.h"
#include "engine/values/enum_names.h"
#include "meta/chips/chip.h"
#include "meta/chips/chip_manager.h"
#include "meta/chips/ui/chip_detail_popup.h"
#include "meta/equipment/equipment.h"
#include "meta/equipment/equipment_manager.h"
#include "meta/equipment/ui/equipment_popup.h"
#include "meta/equipment/ui/equipment_refine_result_payload.h"
#include "meta/equipment/ui/equipment_refinement_ui_component.h"
#include "meta/equipment/ui/ranking_equipment_detail_popup.h"
#include "meta/equipment/work_shop_mode.h"
#include "meta/relics/relic_gacha_service.h"
#include "meta/relics/relic_manager.h"
#include "meta/relics/relic_types.h"
#include "ui/framework/ui_manager.h"

namespace driver {

namespace {

constexpr size_t kClaimedChips = 3;
constexpr cb::EChipRarityType kGachaRarity = cb::EChipRarityType::Epic;

// The chip of the highest rarity the player holds: the one most worth a look. A player who holds
// none sees chips only as rewards to come, which show a chip of the gacha's kind.
cb::ChipPtr BestChip() {
    auto chips = cb::Managers::Find<cb::ChipManager>();
    if (!chips) return nullptr;
    const std::vector<cb::ChipPtr>& held = chips->ChipInventory();
    if (held.empty()) {
        const cb::ChipEffectData* row = chips->SelectRandomEffect(kGachaRarity);
        return row ? cb::ChipManager::MakeChip(*row, kGachaRarity) : nullptr;
    }
    return *std::max_element(held.begin(), held.end(), [](const cb::ChipPtr& a, const cb::ChipPtr& b) {
        return (a ? static_cast<int>(a->rarity) : -1) < (b ? static_cast<int>(b->rarity) : -1);
    });
}

std::optional<cb::UIParams> OneChip() {
    cb::ChipPtr chip = BestChip();
    if (!chip) return std::nullopt;
    return cb::UIParams{chip};
}

// The refinement opens only from the detail of a chip refinable by its rarity: the player's best
// chip when it is one, else a chip of the lowest refinable rarity.
std::optional<cb::UIParams> RefinableChip() {
    cb::ChipPtr chip = BestChip();
    if (chip && static_cast<int32_t>(chip->rarity) >= cb::ChipDetailPopup::kRefinableRarity)
        return cb::UIParams{chip};
    auto chips = cb::Managers::Find<cb::ChipManager>();
    if (!chips) return std::nullopt;
    const auto rarity = static_cast<cb::EChipRarityType>(cb::ChipDetailPopup::kRefinableRarity);
    const cb::ChipEffectData* row = chips->SelectRandomEffect(rarity);
    if (!row) return std::nullopt;
    return cb::UIParams{cb::ChipManager::MakeChip(*row, rarity)};
}

// The effects a refinement of that chip may bring, as the refinement's preview button asks.
std::optional<cb::UIParams> OneChipsEffects() {
    cb::ChipPtr chip = BestChip();
    if (!chip) return std::nullopt;
    return cb::UIParams{chip->rarity, chip->slotType};
}

// A composition's yield of a few chips, one of each of the highest rarities the player holds.
std::optional<cb::UIParams> ChipClaim() {
    auto chips = cb::Managers::Find<cb::ChipManager>();
    if (!chips) return std::nullopt;
    std::vector<cb::ChipPtr> claimed;
    std::vector<cb::EChipRarityType> rarities = engine::EnumValues<cb::EChipRarityType>();
    for (auto rarity = rarities.rbegin(); rarity != rarities.rend() && claimed.size() < kClaimedChips;
         ++rarity)
        for (const cb::ChipPtr& chip : chips->ChipInventory())
            if (chip && chip->rarity == *rarity) {
                claimed.push_back(chip);
                break;
            }
    if (claimed.empty()) return std::nullopt;  // a composition is made of chips held
    return cb::UIParams{claimed};
}

// The synthesis confirmation opens on the chip service's live list, rebuilt as the equipment screen
// rebuilds it when it opens; with no synthesis possible its button toasts and opens nothing.
std::optional<cb::UIParams> Syntheses() {
    auto chips = cb::Managers::Find<cb::ChipManager>();
    if (!chips || chips->SetCompositionAvailableChipsDTO() == 0) return std::nullopt;
    return cb::UIParams{&chips->GetCompositionAvailableChipsDTO()};
}

// The chip draw's odds of one rarity, under the rarity's name as the odds list shows it.
cb::UIParams ChipGachaDetail() {
    return cb::UIParams{kGachaRarity, cb::Chip::RarityDisplayName(kGachaRarity)};
}

std::shared_ptr<cb::Equipment> WornItem() {
    auto equipment = cb::Managers::Find<cb::EquipmentManager>();
    if (!equipment || equipment->EquippedItems().empty()) return nullptr;
    return equipment->EquippedItems().begin()->second;
}

cb::UIParams EquipmentResult() {
    std::shared_ptr<cb::Equipment> item = WornItem();
    return item ? cb::UIParams{item, false} : cb::UIParams{};
}

cb::UIParams Workshop() {
    std::shared_ptr<cb::Equipment> item = WornItem();
    return item ? cb::UIParams{cb::EWorkShopMode::Enhancement, item} : cb::UIParams{};
}

// A refinement that grew the worn item's first line by its tier's step, as a value growth does. An
// account whose worn item holds no line yet is left out: a result with no line to show closes itself
// before the shot.
std::optional<cb::UIParams> RefineResult() {
    auto equipment = cb::Managers::Find<cb::EquipmentManager>();
    std::shared_ptr<cb::Equipment> item = WornItem();
    if (!equipment || !item) return std::nullopt;
    auto payload = std::make_shared<cb::EquipmentRefineResultPayload>();
    payload->PowerBefore = cb::EquipmentRefinementUIComponent::ComputePowerScore(item.get());
    const auto grow = static_cast<float>(equipment->GetRefineBaseValue(item->tier));
    for (const cb::EquipmentBonusOption& option : item->bonusOptions) {
        if (option.statType == cb::EquipmentBonusType::None) continue;
        const std::string name = equipment->GetEquipmentBonusTypeName(option.statType);
        payload->Stats.push_back(
            {option.statType, option.statType, name, name, option.value, option.value + grow});
        break;
    }
    if (payload->Stats.empty()) return std::nullopt;
    payload->PowerAfter = payload->PowerBefore + grow;
    return cb::UIParams{payload};
}

// Another player's worn item from a ranking, with the best chip in its first socket.
cb::UIParams RankingEquipment() {
    std::shared_ptr<cb::Equipment> item = WornItem();
    if (!item) return {};
    cb::RankingEquipmentDetailPopup::ChipMap chips;
    if (cb::ChipPtr chip = BestChip()) chips[0] = chip;
    return cb::UIParams{item, chips, int32_t{12}};
}

// The gear tab's filter opens at its button, over the equipment screen: the screen turns to that
// tab and its button's own opening shows the list, so the tour's showing finds it open.
std::optional<cb::UIParams> GearFilterAtItsButton() {
    engine::Ref<cb::UIManager> ui = cb::UIManager::Find();
    cb::EquipmentPopup* equipment = ui ? ui->IsOpened<cb::EquipmentPopup>() : nullptr;
    if (!equipment) return std::nullopt;
    equipment->SwitchTab(cb::ECharacterTabType::Equipment);
    equipment->OpenFilter();
    return cb::UIParams{};
}

cb::UIParams RelicPicker() { return cb::UIParams{cb::UIAction{}, int32_t{0}}; }

// A draw of one fragment of each grade's first relic, in the amounts the draw's odds list.
cb::UIParams RelicDraw() {
    auto relics = cb::Managers::Find<cb::RelicManager>();
    if (!relics) return {};
    std::vector<cb::RelicGachaResult> results;
    std::vector<cb::ERelicGrade> seen;
    for (const cb::RelicData* row : relics->GetAllRelicData()) {
        if (!row || row->rankupCurrency == cb::ECurrencyType::None) continue;
        if (std::find(seen.begin(), seen.end(), row->grade) != seen.end()) continue;
        seen.push_back(row->grade);
        int32_t amount = 1;
        if (cb::RelicGachaService* gacha = relics->GachaService())
            for (const cb::RelicGachaProbabilityEntry& entry : gacha->ProbabilityCache())
                if (entry.grade == row->grade && entry.amount > 0) amount = entry.amount;
        results.push_back({row->rankupCurrency, amount, row->grade, false});
    }
    if (results.empty()) return {};
    return cb::UIParams{results};
}

const TourSampleRegistration kChipClaim("ChipClaimPopupUI", &ChipClaim);
const TourSampleRegistration kChipSynthesis("CompositionCheckPopup", &Syntheses);
const TourSampleRegistration kChipDescription("ChipDescriptionPopup", &OneChip);
const TourSampleRegistration kChipForGacha("ChipDetailForGachaPopup", &OneChip);
const TourSampleRegistration kChipGachaDetail("ChipGachaDetailPopup", &ChipGachaDetail);
const TourSampleRegistration kChipRefinement("ChipRefinementPopup", &RefinableChip);
const TourSampleRegistration kChipEffects("ChipOptionChangePreviewPopup", &OneChipsEffects);
const TourSampleRegistration kEquipmentResult("EquipmentResultDetailPopup", &EquipmentResult);
const TourSampleRegistration kRefineResult("EquipmentRefineResultPopup", &RefineResult);
const TourSampleRegistration kWorkshop("EquipmentWorkShopPopup", &Workshop);
const TourSampleRegistration kRankingEquipment("RankingEquipmentDetailPopup", &RankingEquipment);
const TourSampleRegistration kGearFilter("EquipmentTypeFilterPopupLiteUI", "EquipmentPopup",
                                         &GearFilterAtItsButton);
const TourSampleRegistration kRelicPicker("RelicEquipPickerUI", &RelicPicker);
const TourSampleRegistration kRelicDraw("RelicGachaPopup", &RelicDraw);

}  // namespace

}  // namespace driver
