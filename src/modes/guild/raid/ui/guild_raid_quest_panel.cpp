/*
 * Builds one row per reward tier and claims through the guild manager. Bind replaces the rows from
 * the tiers, damage and claimed ids it is given; a click on a row comes back to ClaimAll, which
 * sends the ids of the claimable rows. Rows the reply confirms are marked claimed, then the rows
 * are sorted again and their rewards shown. Sorting and the choice of ids both read _damage and
 * _claimedIds, so these must be up to date before either runs.
 */
#include "modes/guild/raid/ui/guild_raid_quest_panel.h"

#include <algorithm>

#include "core/managers/managers.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/templates/template_library.h"
#include "engine/values/ordered_map.h"
#include "modes/guild/guild_manager.h"
#include "modes/guild/raid/ui/guild_raid_quest_slot.h"
#include "modes/guild/ui/guild_utils.h"

namespace cb {

REGISTER_COMPONENT(GuildRaidQuestPanel, "_slotContent");

void GuildRaidQuestPanel::ClearSlots() {
    for (const auto& slot : _spawnedSlots)
        if (slot) slot->GetNode()->Destroy();
    _spawnedSlots.clear();
}

void GuildRaidQuestPanel::Bind(std::string track, const std::vector<GuildRaidRewardTier>* tiers,
                               int64_t damage, const std::vector<int32_t>* claimedIds) {
    _track = std::move(track);
    _damage = damage;
    _claimedIds.clear();
    if (claimedIds) _claimedIds.insert(claimedIds->begin(), claimedIds->end());
    // Cleared ahead of the checks below, so a null tier list or a missing template leaves no rows
    // from an earlier Bind.
    ClearSlots();
    if (!tiers || !_slotContent || !engine::TemplateLibrary::Main().Has(_slotTemplate)) return;
    const bool personal = _track == kPersonalTrack;
    int32_t number = 0;
    for (const GuildRaidRewardTier& tier : *tiers) {
        engine::Node* node = engine::TemplateLibrary::Main().Instantiate(_slotTemplate, _slotContent.Get());
        auto* slot = node ? node->GetComponent<GuildRaidQuestSlot>() : nullptr;
        if (!slot) continue;
        // The id a row passes is dropped, since any row claims for the whole track. Numbers start
        // at 1 in the order of the tiers given and stay with their rows when Resort moves them.
        slot->Bind(
            tier, _damage, _claimedIds.count(tier.Id) > 0, [this](int32_t) { ClaimAll(); }, ++number,
            personal);
        _spawnedSlots.emplace_back(slot);
    }
    Resort();
}

// Claimable rows first, then those in progress, then the claimed; by tier id within each.
void GuildRaidQuestPanel::Resort() {
    std::vector<GuildRaidQuestSlot*> rows;
    for (const auto& slot : _spawnedSlots)
        if (slot) rows.push_back(slot.Get());
    // Keys use the panel's damage and claimed ids, not the row's copies. At damage 500, tier 1
    // (goal 100, claimed), tier 2 (goal 300) and tier 3 (goal 800) get 2, 0 and 1, so they stand
    // as 2, 3, 1.
    auto key = [this](const GuildRaidQuestSlot* row) {
        return static_cast<int>(GuildRaidQuestSlot::StateOf(_damage, row->Tier().MinDamage,
                                                            _claimedIds.count(row->QuestId()) > 0));
    };
    std::sort(rows.begin(), rows.end(), [&](const GuildRaidQuestSlot* a, const GuildRaidQuestSlot* b) {
        const int ka = key(a), kb = key(b);
        return ka != kb ? ka < kb : a->QuestId() < b->QuestId();
    });
    for (size_t i = 0; i < rows.size(); ++i) rows[i]->GetNode()->SetSiblingIndex(static_cast<int>(i));
}

std::vector<int32_t> GuildRaidQuestPanel::ClaimableIds() const {
    std::vector<int32_t> ids;
    for (const auto& slot : _spawnedSlots)
        if (slot && _claimedIds.count(slot->QuestId()) == 0 && slot->Tier().MinDamage <= _damage)
            ids.push_back(slot->QuestId());
    return ids;
}

void GuildRaidQuestPanel::ClaimAll() {
    GuildUtils::RunGuardedAsync(this, [this] { return ClaimAllAsync(); });
}

engine::Task<> GuildRaidQuestPanel::ClaimAllAsync() {
    auto guild = Managers::Find<GuildManager>();
    if (!guild) co_return;
    std::vector<int32_t> ids = ClaimableIds();
    if (ids.empty()) co_return;
    engine::Ref<GuildRaidQuestPanel> self(this);
    auto reply = co_await GuildUtils::WithLoadingPopup(guild->ClaimRaidQuestsAsync(_track, ids));
    // The panel may be gone once the reply arrives, so self is tested before any member is
    // touched.
    if (!self || !reply || reply->hasError || !reply->data) co_return;
    std::vector<GuildRaidRewardTier> shown;
    for (const GuildRaidQuestClaimResponse& entry : reply->data->claimed) {
        // An entry the reply does not confirm stays claimable.
        if (!entry.is_claimed) continue;
        _claimedIds.insert(entry.quest_id);
        for (const auto& slot : _spawnedSlots)
            if (slot && slot->QuestId() == entry.quest_id) {
                slot->SetClaimed(true);
                shown.push_back(slot->Tier());
            }
    }
    Resort();
    // Rewards of one currency are added up: tiers giving 100 and 50 Gold show as 150.
    engine::OrderedMap<ECurrencyType, int32_t> rewards;
    for (const GuildRaidRewardTier& tier : shown)
        if (tier.RewardType != ECurrencyType::None && tier.RewardAmount > 0)
            rewards[tier.RewardType] += tier.RewardAmount;
    GuildUtils::ShowGrantedRewards(rewards, kRewardTitleKey);
}

}  // namespace cb
