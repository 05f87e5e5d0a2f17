// Steps of the chips' scenarios, through the real chip service: chips granted as a reward grants
// them, a chip tapped in the inventory (its detail popup opens), the synthesis button pressed,
// and what the inventory and the sockets hold.
#include <fmt/format.h>

#include <memory>

#include "core/managers/managers.h"
#include "driver/driver.h"
#include "driver/running_service.h"
#include "driver/step_registry.h"
#include "engine/values/enum_names.h"
#include "meta/chips/chip_manager.h"
#include "meta/chips/chip_tables.h"
#include "meta/chips/ui/chip_detail_popup.h"
#include "meta/chips/ui/chip_filter_popup_ui.h"
#include "meta/chips/ui/chip_gacha_detail_popup.h"
#include "meta/chips/ui/composition_check_popup.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"

namespace driver {

namespace {

constexpr double kSaveSeconds = 5;

cb::ChipManager& Chips() { return RunningService<cb::ChipManager>("chip service"); }

int32_t Number(const std::string& word) { return static_cast<int32_t>(ParseNumber(word)); }

void Save(Driver& driver) {
    auto saving = Chips().SaveChipDataAsync();
    if (!driver.RunUntil([&] { return saving.IsDone() && !Chips().IsSaving(); }, kSaveSeconds))
        throw StepFailed("the chip save did not end");
}

// The nth inventory stack of a row, counted from 1.
cb::ChipPtr Stack(int32_t rowId, int32_t nth) {
    int32_t seen = 0;
    for (const cb::ChipPtr& chip : Chips().ChipInventory())
        if (chip->chipEffectDataId == rowId && ++seen == std::max(nth, 1)) return chip;
    throw StepFailed(fmt::format("the inventory holds no stack {} of row {}", nth, rowId));
}

int32_t Units(int32_t rowId) {
    int32_t units = 0;
    for (const cb::ChipPtr& chip : Chips().ChipInventory())
        if (chip->chipEffectDataId == rowId) units += chip->quantity;
    return units;
}

// chip add ROW N: N units of the row, as a gacha draw grants them.
void Add(Driver& driver, const StepArgs& args) {
    cb::ChipPtr chip = Chips().CreateChipByID(Number(args[1]), Number(args[2]));
    if (!chip) throw StepFailed(fmt::format("no chip row {}", args[1]));
    Chips().AddToInventory(chip, false, cb::EChipAcquireSource::Gacha);
    Save(driver);
}

// chip lock ROW: the first stack of the row is locked, as its lock toggle does.
void Lock(Driver& driver, const StepArgs& args) {
    Stack(Number(args[1]), 1)->SetLocked(true);
    Save(driver);
}

// chip open ROW [NTH]: the chip is tapped in the chip inventory; its detail popup opens.
void Open(Driver&, const StepArgs& args) {
    cb::ChipPtr chip = Stack(Number(args[1]), args.size() > 2 ? Number(args[2]) : 1);
    auto ui = cb::UIManager::Find();
    if (!ui || !ui->Show<cb::ChipDetailPopup>({chip})) throw StepFailed("the chip detail popup did not open");
}

// chip describe ROW: a chip reward is tapped; its description popup opens.
void Describe(Driver&, const StepArgs& args) {
    if (!cb::ScreenRegistry::ShowByName("ChipDescriptionPopup", cb::UIParams{Stack(Number(args[1]), 1)}))
        throw StepFailed("the chip description popup did not open");
}

// chip synthesis: the synthesis button: the possible syntheses are listed and confirmed in a popup.
void Synthesis(Driver&, const StepArgs&) {
    if (Chips().SetCompositionAvailableChipsDTO() == 0) throw StepFailed("no synthesis is possible");
    auto ui = cb::UIManager::Find();
    if (!ui || !ui->Show<cb::CompositionCheckPopup>({&Chips().GetCompositionAvailableChipsDTO()}))
        throw StepFailed("the synthesis popup did not open");
}

// chip units ROW N: the inventory holds N units of the row.
void UnitsStep(Driver&, const StepArgs& args) {
    const int32_t units = Units(Number(args[1]));
    if (units != Number(args[2]))
        throw StepFailed(
            fmt::format("the inventory holds {} units of row {}, not {}", units, args[1], args[2]));
}

// chip rarity RARITY SLOT N: the inventory holds N units of that rarity and slot type.
void RarityStep(Driver&, const StepArgs& args) {
    auto rarity = engine::ParseEnum<cb::EChipRarityType>(args[1]);
    auto slot = engine::ParseEnum<cb::EquipmentType>(args[2]);
    if (!rarity || !slot) throw StepFailed("usage: chip rarity RARITY SLOT N");
    int32_t units = 0;
    for (const cb::ChipPtr& chip : Chips().ChipInventory())
        if (chip->rarity == *rarity && chip->slotType == *slot) units += chip->quantity;
    if (units != Number(args[3]))
        throw StepFailed(
            fmt::format("the inventory holds {} {} {} chips, not {}", units, args[1], args[2], args[3]));
}

// chip total N: the inventory holds N chips in all.
void Total(Driver&, const StepArgs& args) {
    int32_t units = 0;
    for (const cb::ChipPtr& chip : Chips().ChipInventory()) units += chip->quantity;
    if (units != Number(args[1]))
        throw StepFailed(fmt::format("the inventory holds {} chips, not {}", units, args[1]));
}

// chip stacks ROW N: the row makes N stacks (a refinement splits one off).
void Stacks(Driver&, const StepArgs& args) {
    int32_t stacks = 0;
    for (const cb::ChipPtr& chip : Chips().ChipInventory())
        if (chip->chipEffectDataId == Number(args[1])) ++stacks;
    if (stacks != Number(args[2]))
        throw StepFailed(fmt::format("row {} makes {} stacks, not {}", args[1], stacks, args[2]));
}

// chip locked ROW yes|no: whether the row's first stack is locked.
void Locked(Driver&, const StepArgs& args) {
    const bool locked = Stack(Number(args[1]), 1)->isLocked();
    if (locked != (args[2] == "yes"))
        throw StepFailed(fmt::format("row {} is {}locked", args[1], locked ? "" : "not "));
}

// chip worn SLOT INDEX ROW|none: what the socket holds.
void Worn(Driver&, const StepArgs& args) {
    auto slot = engine::ParseEnum<cb::EquipmentType>(args[1]);
    if (!slot) throw StepFailed(fmt::format("{} is no slot type", args[1]));
    cb::ChipPtr chip = Chips().GetEquippedChip(*slot, Number(args[2]));
    const std::string holding = chip ? std::to_string(chip->chipEffectDataId) : "none";
    if (holding != args[3])
        throw StepFailed(fmt::format("socket {} {} holds {}, not {}", args[1], args[2], holding, args[3]));
}

cb::ChipFilterOptions& ConfirmedFilter() {
    static cb::ChipFilterOptions options;
    return options;
}

// chip filter: the chip tab's filter button: the filter popup opens with the options confirmed last.
void Filter(Driver&, const StepArgs&) {
    auto ui = cb::UIManager::Find();
    cb::ChipFilterPopupUI::ConfirmCallback confirm = [](const cb::ChipFilterOptions& chosen) {
        ConfirmedFilter() = chosen;
    };
    if (!ui || !ui->Show<cb::ChipFilterPopupUI>({confirm, ConfirmedFilter()}))
        throw StepFailed("the chip filter did not open");
}

// chip filtered N: the confirmed filter lets N of the inventory's stacks through.
void Filtered(Driver&, const StepArgs& args) {
    std::vector<cb::ChipPtr> stacks = Chips().ChipInventory();
    int32_t shown = 0;
    for ([[maybe_unused]] const auto& chip : cb::FilterService::ApplyChipFilter(stacks, ConfirmedFilter()))
        ++shown;
    if (shown != Number(args[1]))
        throw StepFailed(fmt::format("the filter shows {} stacks, not {}", shown, args[1]));
}

// chip gacha-detail RARITY: the detail button of a rarity row of the chip gacha's probabilities.
void GachaDetail(Driver&, const StepArgs& args) {
    auto rarity = engine::ParseEnum<cb::EChipRarityType>(args[1]);
    if (!rarity) throw StepFailed(fmt::format("{} is no chip rarity", args[1]));
    auto ui = cb::UIManager::Find();
    if (!ui || !ui->Show<cb::ChipGachaDetailPopup>({*rarity, cb::ChipTables::RarityGachaName(*rarity)}))
        throw StepFailed("the chip gacha detail did not open");
}

void ChipStep(Driver& driver, const StepArgs& args) {
    const std::string& verb = args[0];
    if (verb == "add" && args.size() == 3) return Add(driver, args);
    if (verb == "lock" && args.size() == 2) return Lock(driver, args);
    if (verb == "open" && args.size() >= 2) return Open(driver, args);
    if (verb == "describe" && args.size() == 2) return Describe(driver, args);
    if (verb == "synthesis" && args.size() == 1) return Synthesis(driver, args);
    if (verb == "units" && args.size() == 3) return UnitsStep(driver, args);
    if (verb == "rarity" && args.size() == 4) return RarityStep(driver, args);
    if (verb == "total" && args.size() == 2) return Total(driver, args);
    if (verb == "stacks" && args.size() == 3) return Stacks(driver, args);
    if (verb == "locked" && args.size() == 3) return Locked(driver, args);
    if (verb == "worn" && args.size() == 4) return Worn(driver, args);
    if (verb == "filter" && args.size() == 1) return Filter(driver, args);
    if (verb == "filtered" && args.size() == 2) return Filtered(driver, args);
    if (verb == "gacha-detail" && args.size() == 2) return GachaDetail(driver, args);
    throw StepFailed(
        "usage: chip add ROW N | lock ROW | open ROW [NTH] | describe ROW | synthesis | units ROW N | rarity "
        "RARITY SLOT N | "
        "total N | stacks ROW N | locked ROW yes|no | worn SLOT INDEX ROW|none | filter | filtered N | "
        "gacha-detail RARITY");
}

const StepRegistration kChip(
    "chip",
    "chip add ROW N | lock ROW | open ROW [NTH] | describe ROW | synthesis | units ROW N | "
    "rarity RARITY SLOT N | total N | stacks ROW N | locked ROW yes|no | worn SLOT INDEX ROW|none | filter | "
    "filtered N | gacha-detail RARITY",
    1, 4, &ChipStep);

}  // namespace

}  // namespace driver
