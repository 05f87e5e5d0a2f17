// Steps of the player's relics: own and equip one as a reward and the slot picker do, read what a
// relic's record says, which relic sits in a slot, the relic gacha's counters and its reveal, and
// whether a placed unit took its relic skill.
#include <fmt/format.h>

#include "battle/units/spawn/unit_spawn_manager.h"
#include "battle/units/unit_controller.h"
#include "core/managers/managers.h"
#include "driver/driver.h"
#include "driver/running_service.h"
#include "driver/step_registry.h"
#include "engine/scene/node.h"
#include "engine/values/enum_names.h"
#include "meta/relics/relic_gacha_service.h"
#include "meta/relics/relic_manager.h"
#include "meta/relics/ui/relic_gacha_popup.h"
#include "ui/framework/ui_manager.h"

namespace driver {

namespace {

cb::RelicManager& Relics() { return RunningService<cb::RelicManager>("relic manager"); }

cb::RelicGachaService& Gacha() {
    cb::RelicGachaService* gacha = Relics().GachaService();
    if (!gacha) throw StepFailed("the relic gacha is not running");
    return *gacha;
}

int32_t Number(const std::string& text) { return static_cast<int32_t>(ParseNumber(text)); }

void Expect(int32_t actual, int32_t wanted, const std::string& what) {
    if (actual != wanted) throw StepFailed(fmt::format("{} is {}, not {}", what, actual, wanted));
}

// relic ID owned|locked | relic ID rank N | relic ID level N
void RelicRecord(const StepArgs& args) {
    const int32_t id = Number(args[0]);
    if (!Relics().GetRelicData(id)) throw StepFailed(fmt::format("{} is no relic", args[0]));
    const auto record = Relics().GetSaveData(id);
    const std::string& what = args[1];
    if (what == "owned" || what == "locked") {
        const bool owned = Relics().IsOwned(id);
        if (owned != (what == "owned"))
            throw StepFailed(fmt::format("relic {} is {}", id, owned ? "owned" : "not owned"));
        return;
    }
    if (args.size() != 3) throw StepFailed("usage: relic ID rank|level N");
    if (!record || !record->isOwned) throw StepFailed(fmt::format("relic {} is not owned", id));
    if (what == "rank")
        return Expect(record->currentRank, Number(args[2]), fmt::format("relic {}'s rank", id));
    if (what == "level")
        return Expect(record->enhanceLevel, Number(args[2]), fmt::format("relic {}'s level", id));
    throw StepFailed(fmt::format("{} is no relic fact", what));
}

// relic slot N ID|none
void RelicSlot(const StepArgs& args) {
    const int32_t slot = Number(args[1]);
    if (slot < 0 || slot >= cb::RelicManager::MAX_EQUIP_SLOTS)
        throw StepFailed(fmt::format("{} is no slot", slot));
    const auto record = Relics().GetEquippedRelics()[static_cast<size_t>(slot)];
    const int32_t held = record ? record->relicId : -1;
    const int32_t wanted = args[2] == "none" ? -1 : Number(args[2]);
    if (held != wanted)
        throw StepFailed(fmt::format("slot {} holds {}", slot, held < 0 ? "nothing" : std::to_string(held)));
}

// relic gacha pity N | relic gacha guarantee N (draws left to the Legendary item)
void RelicGacha(const StepArgs& args) {
    if (args.size() != 3) throw StepFailed("usage: relic gacha pity|guarantee N");
    if (args[1] == "pity") return Expect(Gacha().GetCurrentPityCount(), Number(args[2]), "the pity count");
    if (args[1] == "guarantee")
        return Expect(Gacha().GetLegendaryGuaranteeRemaining(), Number(args[2]),
                      "the draws to the Legendary item");
    throw StepFailed(fmt::format("{} is no gacha counter", args[1]));
}

// relic reveal GRADE: the open reveal shows the grade's colour as the best drawn.
void RelicReveal(const StepArgs& args) {
    const auto grade = engine::ParseEnum<cb::ERelicGrade>(args[1]);
    if (!grade) throw StepFailed(fmt::format("{} is no relic grade", args[1]));
    auto ui = cb::UIManager::Find();
    cb::RelicGachaPopup* reveal = ui ? ui->IsOpened<cb::RelicGachaPopup>() : nullptr;
    if (!reveal) throw StepFailed("no relic reveal is open");
    if (reveal->HighestGrade() != *grade)
        throw StepFailed(fmt::format("the reveal shows {}", engine::EnumName(reveal->HighestGrade())));
}

// relic skill UNIT RANK|none: the placed unit took its relic skill at that rank, or none.
void RelicSkill(const StepArgs& args) {
    const auto type = engine::ParseEnum<cb::EUnitType>(args[1]);
    if (!type) throw StepFailed(fmt::format("{} is no unit type", args[1]));
    auto spawns = cb::Managers::Find<cb::UnitSpawnManager>();
    cb::UnitController* unit = spawns ? spawns->GetSpawnedUnit(*type) : nullptr;
    if (!unit) throw StepFailed(fmt::format("no {} is placed", args[1]));
    if (args[2] == "none") {
        if (unit->HasRelicSkill()) throw StepFailed(fmt::format("{} has a relic skill", args[1]));
        return;
    }
    if (!unit->HasRelicSkill()) throw StepFailed(fmt::format("{} has no relic skill", args[1]));
    Expect(unit->RelicSkillRank(), Number(args[2]), fmt::format("{}'s relic skill rank", args[1]));
}

// relic own ID RANK: the relic is acquired and ranked up to RANK free of charge, as a reward grants
// it; relic equip ID SLOT: it goes into that slot, as the slot picker puts it.
void RelicOwn(const StepArgs& args) {
    const int32_t id = Number(args[1]);
    const int32_t rank = Number(args[2]);
    if (!Relics().IsOwned(id) && !Relics().AcquireRelicFree(id))
        throw StepFailed(fmt::format("relic {} was not acquired", id));
    while (Relics().GetSaveData(id)->currentRank < rank)
        if (!Relics().RankUpRelicFree(id))
            throw StepFailed(
                fmt::format("relic {} stops at rank {}", id, Relics().GetSaveData(id)->currentRank));
}

void RelicEquip(const StepArgs& args) {
    if (!Relics().EquipRelic(Number(args[1]), Number(args[2])))
        throw StepFailed(fmt::format("relic {} did not go into slot {}", args[1], args[2]));
}

void Relic(Driver&, const StepArgs& args) {
    if (args[0] == "own" || args[0] == "equip") {
        if (args.size() != 3) throw StepFailed("usage: relic own ID RANK | relic equip ID SLOT");
        return args[0] == "own" ? RelicOwn(args) : RelicEquip(args);
    }
    if (args[0] == "slot") {
        if (args.size() != 3) throw StepFailed("usage: relic slot N ID|none");
        return RelicSlot(args);
    }
    if (args[0] == "gacha") return RelicGacha(args);
    if (args[0] == "reveal") {
        if (args.size() != 2) throw StepFailed("usage: relic reveal GRADE");
        return RelicReveal(args);
    }
    if (args[0] == "skill") {
        if (args.size() != 3) throw StepFailed("usage: relic skill UNIT RANK|none");
        return RelicSkill(args);
    }
    RelicRecord(args);
}

const StepRegistration kRelic(
    "relic",
    "relic ID owned|locked | rank N | level N | relic slot N ID|none | relic gacha pity|guarantee "
    "N | relic reveal GRADE | relic skill UNIT RANK|none | relic own ID RANK | relic equip ID SLOT",
    2, 3, &Relic);

}  // namespace

}  // namespace driver
