// Synthesis: five chips of one rarity and slot type, whatever their effects, make one chip of the
// next rarity with an effect drawn from that rarity's rows of the same slot type. Locked stacks,
// the highest rarity and the units that inactive presets hold in reserve take no part.
#include <algorithm>
#include <utility>

#include "core/events/event_manager.h"
#include "core/events/game_event_type.h"
#include "meta/chips/chip_manager.h"
#include "meta/quests/daily_quest_manager.h"

namespace cb {

namespace {

constexpr EChipRarityType kHighestRarity = EChipRarityType::Transcend;

struct Candidate {
    ChipPtr stack;
    int32_t units = 0;
};

struct Group {
    EChipRarityType rarity;
    EquipmentType slotType;
    std::vector<Candidate> candidates;
};

// The stacks that may go into a synthesis, with the units of each that no inactive preset holds,
// grouped by rarity and slot type in the inventory's order.
std::vector<Group> GroupUsableStacks(const std::vector<ChipPtr>& inventory, ChipManager::ReserveMap reserve) {
    std::vector<Group> groups;
    for (const ChipPtr& stack : inventory) {
        if (!stack || stack->isLocked() || stack->rarity == kHighestRarity) continue;
        int32_t usable = stack->quantity;
        if (auto held = reserve.find({stack->chipEffectDataId, stack->rarity});
            held != reserve.end() && held->second > 0) {
            const int32_t kept = std::min(held->second, usable);
            held->second -= kept;
            usable -= kept;
        }
        if (usable <= 0) continue;
        auto group = std::find_if(groups.begin(), groups.end(), [&](const Group& g) {
            return g.rarity == stack->rarity && g.slotType == stack->slotType;
        });
        if (group == groups.end())
            group = groups.insert(groups.end(), Group{stack->rarity, stack->slotType, {}});
        group->candidates.push_back({stack, usable});
    }
    return groups;
}

}  // namespace

int32_t ChipManager::SetCompositionAvailableChipsDTO() {
    if (_announcingSyntheses) return static_cast<int32_t>(synthesizeDtos.size());
    const std::vector<Group> groups = GroupUsableStacks(_chipInventory, GetChipCountsInInactivePresets());
    synthesizeDtos.clear();
    _synthesisSources.clear();
    for (const Group& group : groups) {
        int32_t total = 0;
        for (const Candidate& candidate : group.candidates) total += candidate.units;
        if (total < kSynthesisUnits) continue;
        SynthesizeDtos entry;
        entry.Rarity = group.rarity;
        entry.SlotType = group.slotType;
        entry.SynthCount = total / kSynthesisUnits;
        std::vector<std::weak_ptr<Chip>> sources;
        entry.SourceChips.reserve(group.candidates.size());
        sources.reserve(group.candidates.size());
        int32_t needed = entry.SynthCount * kSynthesisUnits;
        for (const Candidate& candidate : group.candidates) {
            if (needed <= 0) break;
            ChipPtr copy = candidate.stack->Clone();
            copy->quantity = std::min(candidate.units, needed);
            needed -= copy->quantity;
            entry.SourceChips.push_back(copy);
            sources.push_back(candidate.stack);
        }
        synthesizeDtos.push_back(std::move(entry));
        _synthesisSources.push_back(std::move(sources));
    }
    return static_cast<int32_t>(synthesizeDtos.size());
}

// The badge answers the notice by asking for the list again, and nothing changes the chips between
// the two: it reads the list just built, where it copied each of its chips anew (a thousand on the
// equipment screen's opening for a late account). Other senders of the notice (a lock changed) are
// answered with a list built anew.
bool ChipManager::CheckCompositionAvailableChips() {
    if (SetCompositionAvailableChipsDTO() == 0) return false;
    const bool outer = std::exchange(_announcingSyntheses, true);
    EventManager::Dispatch(GameEventType::ChipSynthesizeAvailable);
    _announcingSyntheses = outer;
    return true;
}

std::vector<SynthesizeDtos>& ChipManager::GetSynthesizedDtos(const ChipEffectData*) { return synthesizeDtos; }

// One result of an entry. The new effect is drawn before anything is paid, and the units are paid
// from the stacks the entry was built from, never from another stack of the same row (a locked one,
// or one too small); an entry that can no longer pay five units makes nothing and pays nothing.
bool ChipManager::RunSynthesisStep(SynthesizeDtos& entry, std::vector<ChipPtr>& made) {
    const size_t entryIndex = static_cast<size_t>(&entry - synthesizeDtos.data());
    if (entryIndex >= _synthesisSources.size()) return false;
    std::vector<std::weak_ptr<Chip>>& sources = _synthesisSources[entryIndex];
    if (SynthesisUnitsLeft(entry, sources) < kSynthesisUnits) return false;
    const auto nextRarity = static_cast<EChipRarityType>(static_cast<int32_t>(entry.Rarity) + 1);
    const ChipEffectData* row = SelectRandomEffect(nextRarity, entry.SlotType);
    if (!row) return false;
    PaySynthesisUnits(entry, sources);
    made.push_back(MakeChip(*row, nextRarity));
    return true;
}

// The inventory's stack that a source names while it is still there and unlocked; null otherwise.
ChipPtr ChipManager::LiveSynthesisStack(const std::weak_ptr<Chip>& source) const {
    ChipPtr stack = source.lock();
    if (!stack || stack->isLocked()) return nullptr;
    return std::find(_chipInventory.begin(), _chipInventory.end(), stack) != _chipInventory.end() ? stack
                                                                                                  : nullptr;
}

int32_t ChipManager::SynthesisUnitsLeft(const SynthesizeDtos& entry,
                                        const std::vector<std::weak_ptr<Chip>>& sources) const {
    int32_t available = 0;
    for (size_t i = 0; i < entry.SourceChips.size() && i < sources.size(); ++i)
        if (ChipPtr stack = LiveSynthesisStack(sources[i]))
            available += std::min(entry.SourceChips[i]->quantity, stack->quantity);
    return available;
}

// The units come off the entry's stacks in its order; a stack used up, or gone, leaves the entry.
void ChipManager::PaySynthesisUnits(SynthesizeDtos& entry, std::vector<std::weak_ptr<Chip>>& sources) {
    int32_t needed = kSynthesisUnits;
    for (size_t i = 0; i < entry.SourceChips.size() && needed > 0;) {
        ChipPtr copy = entry.SourceChips[i];
        ChipPtr stack = LiveSynthesisStack(sources[i]);
        const int32_t take = stack ? std::min({copy->quantity, stack->quantity, needed}) : 0;
        if (take > 0) RemoveFromInventory(stack.get(), take, false, false);
        copy->quantity -= take;
        needed -= take;
        if (copy->quantity <= 0 || !stack) {
            entry.SourceChips.erase(entry.SourceChips.begin() + static_cast<std::ptrdiff_t>(i));
            sources.erase(sources.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
}

// Returns copies of the new chips: they merge into the inventory's stacks, and a second like chip
// must not raise the first one's quantity in the list the claim popup shows.
std::vector<ChipPtr> ChipManager::ExecuteSynthesis() {
    std::vector<ChipPtr> made;
    bool shortfall = false;
    for (SynthesizeDtos& entry : synthesizeDtos) {
        for (int32_t step = 0; step < entry.SynthCount && !shortfall; ++step)
            if (!RunSynthesisStep(entry, made)) shortfall = true;
        if (shortfall) break;
    }
    std::vector<ChipPtr> shown;
    for (const ChipPtr& chip : made) {
        shown.push_back(chip->Clone());
        auto stack = std::find_if(_chipInventory.begin(), _chipInventory.end(), [&](const ChipPtr& entry) {
            return entry && entry->chipEffectDataId == chip->chipEffectDataId;
        });
        if (stack != _chipInventory.end())
            (*stack)->IsNew = true;
        else
            chip->IsNew = true;
    }
    // Whatever was made is added, even when a later entry fell short: its units are paid already.
    if (!made.empty()) {
        AddToInventoryRange(made, false, true, EChipAcquireSource::Synthesis);
        if (auto quests = Managers::Find<DailyQuestManager>())
            quests->UpdateQuestProgress(EDailyQuestCondition::ChipSynthesis,
                                        static_cast<int32_t>(made.size()));
        StartSave();
    } else if (shortfall) {
        return shown;
    }
    EventManager::Dispatch(GameEventType::ChipSynthesizeCompleted);
    return shown;
}

}  // namespace cb
