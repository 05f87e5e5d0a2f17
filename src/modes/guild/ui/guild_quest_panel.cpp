/*
 * Draws the guild quest module's missions as slots and its reward tiers as boxes along a bar, and
 * turns clicks on them into claims, navigation or a reward preview. Activate drops the cached
 * module pointer, subscribes to the module's events and renders; until Deactivate undoes this,
 * each event redraws only the parts it concerns. A claim runs as a coroutine that awaits the
 * module, then checks that the panel still exists and is active before it touches the UI. The
 * panel stores no mission progress itself: each redraw reads it from the module again.
 */
#include "modes/guild/ui/guild_quest_panel.h"

#include <algorithm>

#include "core/events/event_manager.h"
#include "core/managers/managers.h"
#include "core/text/localization_manager.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/templates/template_library.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "lobby/routes/acquisition_route_manager.h"
#include "meta/quests/daily_quest_manager.h"
#include "modes/ark/ark_manager.h"
#include "modes/guild/guild_manager.h"
#include "modes/guild/guild_messages.h"
#include "modes/guild/ui/guild_mission_popup.h"
#include "modes/guild/ui/guild_quest_progress_node.h"
#include "modes/guild/ui/guild_quest_reward_panel.h"
#include "modes/guild/ui/guild_quest_slot.h"
#include "modes/guild/ui/guild_utils.h"
#include "player/tables/currency_tables.h"
#include "ui/framework/ui_manager.h"
#include "ui/popups/reward_claim_popup_ui.h"

namespace cb {

REGISTER_COMPONENT(GuildQuestPanel);

// ---------------------------------------------------------------- activation

void GuildQuestPanel::Activate() {
    // A repeated call must not subscribe the handlers a second time.
    if (_isActive) return;
    _isActive = true;
    // Forces a new lookup, so a module pointer from an earlier activation is not reused.
    _questCache = nullptr;
    WireEvents(true);
    Render();
}

// Reached by a direct call, by disabling and by destruction; the flag lets only the first of these
// do the teardown. Events are cut off before the slots and nodes go, so no handler redraws a
// half-cleared panel. A claim still waiting for its answer sees the flag and ends without drawing.
void GuildQuestPanel::Deactivate() {
    if (!_isActive) return;
    _isActive = false;
    WireEvents(false);
    ClearSlots();
    ClearNodes();
    if (_rewardPanel) _rewardPanel->Hide();
}

void GuildQuestPanel::OnDisable() { Deactivate(); }

void GuildQuestPanel::OnDestroy() { Deactivate(); }

// Retries the lookup on each call while no module is found, then keeps the pointer until the next
// Activate. The result can be null, and callers have to handle that.
GuildQuestModule* GuildQuestPanel::Quests() {
    if (!_questCache)
        if (auto guild = Managers::Find<GuildManager>()) _questCache = guild->Quest();
    return _questCache;
}

// The two branches must list the same event and handler pairs. An event added only to the first
// would still reach the panel after Deactivate.
void GuildQuestPanel::WireEvents(bool subscribe) {
    if (subscribe) {
        EventManager::Subscribe(GameEventType::ClanQuestProgressChanged, this,
                                &GuildQuestPanel::OnProgressChanged);
        EventManager::Subscribe(GameEventType::ClanQuestClaimed, this, &GuildQuestPanel::OnQuestClaimed);
        EventManager::Subscribe(GameEventType::ClanQuestExpChanged, this, &GuildQuestPanel::OnExpChanged);
        EventManager::Subscribe(GameEventType::ClanQuestProgressTierClaimed, this,
                                &GuildQuestPanel::OnTierClaimed);
        EventManager::Subscribe(GameEventType::ClanQuestStatusRefreshed, this,
                                &GuildQuestPanel::OnStatusRefreshed);
    } else {
        EventManager::Unsubscribe(GameEventType::ClanQuestProgressChanged, this,
                                  &GuildQuestPanel::OnProgressChanged);
        EventManager::Unsubscribe(GameEventType::ClanQuestClaimed, this, &GuildQuestPanel::OnQuestClaimed);
        EventManager::Unsubscribe(GameEventType::ClanQuestExpChanged, this, &GuildQuestPanel::OnExpChanged);
        EventManager::Unsubscribe(GameEventType::ClanQuestProgressTierClaimed, this,
                                  &GuildQuestPanel::OnTierClaimed);
        EventManager::Unsubscribe(GameEventType::ClanQuestStatusRefreshed, this,
                                  &GuildQuestPanel::OnStatusRefreshed);
    }
}

// ---------------------------------------------------------------- rendering

int32_t GuildQuestPanel::GetSortKey(const GuildQuestModule* quests, const ClanQuestDataData* row) {
    if (!quests || !row) return kUnknownSortKey;
    // Claimed is tested before progress, since a claimed mission at its target would otherwise
    // count as claimable. With a target of 5, progress 5 gives 0, progress 3 gives 1, and a
    // claimed mission gives 2 whatever its progress.
    if (quests->IsQuestClaimed(row->questID)) return 2;
    return quests->GetProgress(row->questID) >= row->targetValue ? 0 : 1;
}

// The nodes have to exist before the bar is updated, because UpdateProgressBar also passes the
// current total to each spawned node.
void GuildQuestPanel::Render() {
    RenderNodes();
    RenderSlots();
    UpdateProgressBar();
}

// Destroys the scene nodes as well as dropping the references; an entry whose object is already
// gone is skipped.
void GuildQuestPanel::ClearNodes() {
    for (auto& node : _spawnedNodes)
        if (node) node->GetNode()->Destroy();
    _spawnedNodes.clear();
}

void GuildQuestPanel::ClearSlots() {
    for (auto& slot : _spawnedSlots)
        if (slot) slot->GetNode()->Destroy();
    _spawnedSlots.clear();
}

// Rebuilds the track from nothing. The old nodes are cleared before the checks, so a missing
// module or template leaves an empty track and not a stale one.
void GuildQuestPanel::RenderNodes() {
    ClearNodes();
    GuildQuestModule* quests = Quests();
    if (!_progressNodeContent || _nodeTemplate.empty() || !quests) return;
    const auto& tiers = quests->ProgressAll();
    // Null tiers are counted too, so a skipped tier leaves a gap and its neighbours keep their
    // places.
    const size_t n = tiers.size();
    for (size_t p = 0; p < n; ++p) {
        if (!tiers[p]) continue;
        engine::Node* created =
            engine::TemplateLibrary::Main().Instantiate(_nodeTemplate, _progressNodeContent.Get());
        auto* node = created ? created->GetComponent<GuildQuestProgressNode>() : nullptr;
        if (!node) continue;
        // The last position in the list, not a field of the tier, decides which box is the special
        // one.
        node->Bind(tiers[p], quests->TotalExp(), quests->IsProgressTierClaimed(tiers[p]->index), p == n - 1,
                   [this](GuildQuestProgressNode* clicked) { OnProgressNodeClicked(clicked); });
        // Evenly along the bar whatever the thresholds, the last one at its right end.
        if (engine::RectTransform* rect = node->Rect()) {
            // With four tiers the boxes stand at 0.25, 0.5, 0.75 and 1. Using p + 1 keeps the
            // first one off the left end.
            const float x = static_cast<float>(p + 1) / static_cast<float>(n);
            rect->SetAnchors({x, 0.5f}, {x, 0.5f});
            rect->SetAnchoredPosition({0, 0});
        }
        _spawnedNodes.emplace_back(node);
    }
}

// Rebuilds the mission list: filter, sort, then create the slots in sorted order. Whether the ark
// is open is read once here, so a change in its schedule shows only at the next full render.
void GuildQuestPanel::RenderSlots() {
    ClearSlots();
    GuildQuestModule* quests = Quests();
    if (!quests || !_slotContent || _slotTemplate.empty()) return;
    auto ark = Managers::Find<ArkManager>();
    const bool arkOpen = ark && ark->IsArkScheduleActive();
    std::vector<const ClanQuestDataData*> rows;
    for (const ClanQuestDataData* row : quests->ActiveQuests()) {
        if (!row) continue;
        // A mission to challenge the ark is left out while the ark is closed, as it could not be
        // advanced then.
        if (row->questCondition == static_cast<int32_t>(EDailyQuestCondition::ChallengeArk) && !arkOpen)
            continue;
        rows.push_back(row);
    }
    // The quest id settles equal keys. std::sort does not keep the order of equal elements, so
    // without it missions in the same state could change places between renders.
    std::sort(rows.begin(), rows.end(), [quests](const ClanQuestDataData* a, const ClanQuestDataData* b) {
        const int32_t ka = GetSortKey(quests, a), kb = GetSortKey(quests, b);
        return ka != kb ? ka < kb : a->questID < b->questID;
    });
    for (const ClanQuestDataData* row : rows) {
        engine::Node* created =
            engine::TemplateLibrary::Main().Instantiate(_slotTemplate, _slotContent.Get());
        auto* slot = created ? created->GetComponent<GuildQuestSlot>() : nullptr;
        if (!slot) continue;
        // Progress and claimed state are passed as values; later changes reach the slot through
        // SetProgress.
        slot->Bind(row, quests->GetProgress(row->questID), quests->IsQuestClaimed(row->questID),
                   [this](const ClanQuestDataData* r, bool isClaim) { OnSlotAction(r, isClaim); });
        _spawnedSlots.emplace_back(slot);
    }
}

// Works without a module too: the slider is then set to zero, and the nodes are left as they are.
void GuildQuestPanel::UpdateProgressBar() {
    GuildQuestModule* quests = Quests();
    const int32_t total = quests ? quests->TotalExp() : 0;
    const int32_t max = quests ? quests->GetMaxRequiredExp() : 0;
    if (_progressSlider) {
        _progressSlider->minValue = 0;
        // A range of at least 1 keeps the slider from having equal ends when no tier requires any
        // experience.
        _progressSlider->maxValue = static_cast<float>(std::max(1, max));
        // The total stops at the highest threshold: 120 against a maximum of 100 is shown as 100.
        // The inner max keeps the upper bound from falling below the lower one, which std::clamp
        // does not allow.
        _progressSlider->SetValue(static_cast<float>(std::clamp(total, 0, std::max(0, max))), false);
    }
    if (!quests) return;
    // A node whose tier the module no longer knows keeps its last state.
    for (auto& node : _spawnedNodes)
        if (node && quests->GetProgressByIndex(node->TierIndex()))
            node->SetState(total, quests->IsProgressTierClaimed(node->TierIndex()));
}

// Redraws one slot in place and does not move it; callers that may have changed its sort key
// follow with ResortSlots. A quest without a slot, such as a filtered ark mission, is ignored.
void GuildQuestPanel::RefreshSlot(int32_t questId) {
    GuildQuestModule* quests = Quests();
    const ClanQuestDataData* row = quests ? quests->GetByQuestId(questId) : nullptr;
    if (!row) return;
    for (auto& slot : _spawnedSlots) {
        if (!slot || slot->QuestId() != questId) continue;
        slot->SetProgress(row, quests->GetProgress(questId), quests->IsQuestClaimed(questId));
        return;
    }
}

// Updates the existing slots only: none is added, removed or moved.
void GuildQuestPanel::RefreshAllSlots() {
    GuildQuestModule* quests = Quests();
    if (!quests) return;
    for (auto& slot : _spawnedSlots) {
        if (!slot) continue;
        const int32_t id = slot->QuestId();
        if (const ClanQuestDataData* row = quests->GetByQuestId(id))
            slot->SetProgress(row, quests->GetProgress(id), quests->IsQuestClaimed(id));
    }
}

// Reorders the slots on screen without creating them again, by the same key and id rule as
// RenderSlots. Only sibling indices change; _spawnedSlots keeps its creation order.
void GuildQuestPanel::ResortSlots() {
    GuildQuestModule* quests = Quests();
    std::vector<GuildQuestSlot*> live;
    for (auto& slot : _spawnedSlots)
        if (slot) live.push_back(slot.Get());
    auto key = [quests](const GuildQuestSlot* slot) {
        // A slot whose quest has left the module gets the unknown key and goes to the end.
        return GetSortKey(quests, quests ? quests->GetByQuestId(slot->QuestId()) : nullptr);
    };
    std::sort(live.begin(), live.end(), [&key](const GuildQuestSlot* a, const GuildQuestSlot* b) {
        const int32_t ka = key(a), kb = key(b);
        return ka != kb ? ka < kb : a->QuestId() < b->QuestId();
    });
    // Indices are given from the front upwards, so placing a later slot does not disturb those
    // already placed.
    for (size_t rank = 0; rank < live.size(); ++rank)
        live[rank]->GetNode()->SetSiblingIndex(static_cast<int>(rank));
}

// ---------------------------------------------------------------- missions

void GuildQuestPanel::OnSlotAction(const ClanQuestDataData* row, bool isClaim) {
    if (!row || !Quests()) return;
    // Only the id goes into the coroutine, which looks the row up again after the wait and so does
    // not depend on this pointer.
    if (isClaim)
        GuildUtils::RunGuardedAsync(this, [this, id = row->questID] { return ClaimQuestAsync(id); });
    else
        RouteToContent(*row);
}

void GuildQuestPanel::RouteToContent(const ClanQuestDataData& row) {
    GuildQuestModule* quests = Quests();
    const int32_t route = quests ? quests->GetRouteType(row.questID) : -1;
    // A mission done in the guild itself needs no navigation beyond closing the mission popup.
    if (route == static_cast<int32_t>(EAcquisitionRouteType::Clan)) {
        if (auto ui = UIManager::Find()) ui->Hide<GuildMissionPopup>();
        return;
    }
    // Both a quest without a route and a missing module end up here, and the player gets a
    // message.
    if (route == -1) {
        GuildUtils::Toast(RouteUnsupportedKey);
        return;
    }
    // The route runs on its own; nothing here waits for it to finish.
    if (auto routes = Managers::Find<AcquisitionRouteManager>())
        routes->ExecuteAcquisitionRoute(static_cast<EAcquisitionRouteType>(route)).Forget();
}

// Claims one mission and shows its reward only if the module reports success. On failure the panel
// is left as it was.
engine::Task<> GuildQuestPanel::ClaimQuestAsync(int32_t questId) {
    engine::Ref<GuildQuestModule> quests(Quests());
    if (!quests) co_return;
    // Lets the code after the wait find out whether the panel was destroyed in the meantime.
    engine::Ref<GuildQuestPanel> self(this);
    const bool claimed = co_await quests->ClaimQuestRewardAsync(questId);
    const ClanQuestDataData* row = quests->GetByQuestId(questId);
    if (!claimed || !self || !_isActive || !row) co_return;
    // The claimed slot is redrawn, then moved behind the open ones, and the bar is brought up to
    // date before the popup appears.
    RefreshSlot(questId);
    ResortSlots();
    UpdateProgressBar();
    ShowRewardPopup(row->rewardType, row->rewardAmount, row->rewardType2, row->rewardAmount2);
}

// ---------------------------------------------------------------- the track

void GuildQuestPanel::OnProgressNodeClicked(GuildQuestProgressNode* node) {
    if (!node) return;
    // Only a reached and unclaimed box can be claimed; any other click shows what the tier holds.
    if (node->IsClaimed() || !node->IsReached()) {
        ShowRewardPreview(node);
        return;
    }
    const int32_t tier = node->TierIndex();
    GuildUtils::RunGuardedAsync(this, [this, tier] { return ClaimTierAsync(tier); });
}

// Follows the same pattern as ClaimQuestAsync, but no slot is touched, since a tier claim does not
// alter a mission's sort key.
engine::Task<> GuildQuestPanel::ClaimTierAsync(int32_t tierIndex) {
    engine::Ref<GuildQuestModule> quests(Quests());
    if (!quests) co_return;
    engine::Ref<GuildQuestPanel> self(this);
    const bool claimed = co_await quests->ClaimProgressRewardAsync(tierIndex);
    if (!claimed || !self || !_isActive) co_return;
    UpdateProgressBar();
    if (const ClanQuestProgressDataData* tier = quests->GetProgressByIndex(tierIndex))
        ShowRewardPopup(tier->rewardType, tier->rewardAmount, tier->rewardType2, tier->rewardAmount2);
}

void GuildQuestPanel::ShowRewardPreview(GuildQuestProgressNode* node) {
    if (!_rewardPanel || !node || !node->TierData()) return;
    const ClanQuestProgressDataData& tier = *node->TierData();
    _rewardPanel->Show(node->Rect(), tier.rewardType, tier.rewardAmount, tier.rewardType2,
                       tier.rewardAmount2);
}

// Empty reward halves are dropped, and two halves of the same currency are added together: 50 and
// 30 become a single entry of 80.
void GuildQuestPanel::ShowRewardPopup(ECurrencyType type1, int32_t amount1, ECurrencyType type2,
                                      int32_t amount2) {
    RewardClaimPopupUI::Rewards rewards;
    if (type1 != ECurrencyType::None && amount1 > 0) rewards[type1] += amount1;
    if (type2 != ECurrencyType::None && amount2 > 0) rewards[type2] += amount2;
    GuildUtils::ShowGrantedRewards(rewards, RewardTitleKey);
}

// ---------------------------------------------------------------- the module's events

void GuildQuestPanel::OnProgressChanged(const ClanQuestProgressChangedMessage& message) {
    GuildQuestModule* quests = Quests();
    if (!_isActive || !quests) return;
    const auto& rows = quests->GetByCondition(message.Condition);
    for (const ClanQuestDataData* row : rows)
        if (row) RefreshSlot(row->questID);
    if (!rows.empty()) ResortSlots();
}

void GuildQuestPanel::OnQuestClaimed(const ClanQuestClaimedMessage& message) {
    if (!_isActive) return;
    RefreshSlot(message.QuestId);
    ResortSlots();
}

// Sort keys do not depend on the shared experience, so the slots are redrawn without sorting.
void GuildQuestPanel::OnExpChanged(const ClanQuestExpChangedMessage&) {
    if (!_isActive) return;
    UpdateProgressBar();
    RefreshAllSlots();
}

void GuildQuestPanel::OnTierClaimed(const ClanQuestProgressTierClaimedMessage&) {
    if (_isActive) UpdateProgressBar();
}

// The set of missions and tiers may differ after a refresh, so everything is rebuilt.
void GuildQuestPanel::OnStatusRefreshed(const ClanQuestStatusRefreshedMessage&) {
    if (_isActive) Render();
}

}  // namespace cb
