// Enemies that do not simply die: a splitting enemy breaks into two children, a death-spawn enemy
// releases up to four. Each group counts as one kill, at the death of its last member, and an
// elite parent still counts as an elite.
#include <fmt/format.h>

#include <cmath>
#include <optional>

#include "battle/enemies/base_enemy_controller.h"
#include "battle/flow/effects/effect_manager.h"
#include "battle/flow/enemies/enemy_manager.h"
#include "battle/flow/field/direction.h"
#include "core/events/event_manager.h"
#include "engine/app/random.h"
#include "engine/app/reset_registry.h"
#include "engine/log/log.h"
#include "engine/values/numeric.h"

namespace cb {

namespace {
constexpr int32_t kSplitChildren = 2;
// Added to a group id to form a second key in _splitUIDTracker. The key marks a group with an
// elite parent and stays apart from the plain id, which for a split pair means that one death has
// been counted. Death-spawn groups keep their elite mark in the same map.
constexpr std::string_view kEliteSuffix = "_ELITE";

// Ties a column of the enemy row to a place around the parent. The columns are floats, so an id
// has to be cast before use.
struct SpawnSlot {
    float EnemyDataSO::* id;
    engine::Vec2 offset;
};
// The offsets are added to the parent's position: one along positive y, one along negative y and
// one to each side. A column without a positive id leaves its place empty, and the others do not
// move up.
constexpr SpawnSlot kDeathSpawnSlots[] = {
    {&EnemyDataSO::enemyArg1, {0, 0.132f}},
    {&EnemyDataSO::enemyArg2, {0, -0.332f}},
    {&EnemyDataSO::enemyArg3, {-0.359f, -0.272f}},
    {&EnemyDataSO::enemyArg4, {0.359f, -0.272f}},
};

// How many members a death-spawn enemy's row names.
int32_t DeathSpawnCount(const EnemyDataSO& row) {
    // Uses the same cast and the same test above zero as the loop in CreateDeathSpawnEnemies. The
    // two must agree, or the group's count would not match the members that can die.
    int32_t count = 0;
    for (const SpawnSlot& slot : kDeathSpawnSlots)
        if (engine::SaturatingCast<int32_t>(row.*slot.id) > 0) ++count;
    return count;
}

float ClampX(float x) { return std::clamp(x, -EnemyManager::kSplitClampX, EnemyManager::kSplitClampX); }

void PlaySplitEffect(engine::Vec2 position) {
    if (auto effects = Managers::Find<EffectManager>())
        effects->PlayEffectUnawaited(EEffectType::VFX_Split_Start, position);
}

// Group ids come from a source of their own on the run's seed: one seed gives the same ids, and
// drawing them leaves the battle's chances as they were. A new game starts the ids again.
constexpr uint64_t kSplitIdStream = 0x5b1170;
engine::Resettable<std::optional<engine::Random>> s_splitIds("split group ids");

bool IsElite(const BaseEnemyController* enemy) {
    return enemy && enemy->EnemyData && enemy->EnemyData->enemyType == EEnemyType::Elite;
}
}  // namespace

std::string EnemyManager::GenerateSplitUID() {
    // The source is made when the first id is needed, so after a reset the next call seeds it
    // again.
    if (!s_splitIds->has_value()) *s_splitIds = engine::Random::OnLaunchSeed(kSplitIdStream);
    // Eight hexadecimal digits, padded with zeros: the number 255 gives "000000ff".
    return fmt::format("{:08x}", (*s_splitIds)->NextU32());
}

// Spreads the children evenly on a circle around the parent. For two children the angles are 0 and
// 180 degrees, which puts them side by side at kSplitDistance. The total must not be 0.
engine::Vec2 EnemyManager::CalculateSplitPosition(engine::Vec2 parent, int32_t index, int32_t total) {
    const float angle = 360.0f / static_cast<float>(total) * static_cast<float>(index) * kRadiansPerDegree;
    engine::Vec2 at{parent.x + std::cos(angle) * kSplitDistance, parent.y + std::sin(angle) * kSplitDistance};
    if (at.x < -kSplitClampX || at.x > kSplitClampX) {
        const bool parentOutside = parent.x < -kSplitClampX || parent.x > kSplitClampX;
        // A child of a parent inside the limits stops at the edge. If the parent itself is
        // outside, both children could be clamped onto the same point, so the place is worked out
        // again from the edge: beyond the right edge, child 0 stays on it and child 1 lands
        // kSplitInsetFactor further in.
        at.x = parentOutside ? ClampX(ClampX(parent.x) + kSplitInsetFactor * std::cos(angle)) : ClampX(at.x);
    }
    return at;
}

void EnemyManager::TryHandleSplittableEnemyDeath(BaseEnemyController* parent) {
    // The parent leaves the list at once, while its children are made in a task that nobody waits
    // for. The reference handed to that task lets it notice if the parent is destroyed.
    UnregisterEnemy(parent);
    CreateSplitEnemiesSimple(engine::Ref<BaseEnemyController>(parent)).Forget();
}

// Makes the pair and keeps its deaths countable. A plain group key in _splitUIDTracker means that
// one member's death is already accounted for, so the next death finishes the pair.
engine::Task<> EnemyManager::CreateSplitEnemiesSimple(engine::Ref<BaseEnemyController> parent) {
    if (!parent || !parent->EnemyData) co_return;
    EnemyRow row = parent->EnemyData;
    const engine::Vec2 position = parent->GetNode()->Position();
    const std::string group = GenerateSplitUID();
    const bool elite = IsElite(parent.Get());
    // Marked before any child exists, because the first child can die while the second is still
    // being made, and its death must find the group complete.
    if (elite) _splitUIDTracker[group + std::string(kEliteSuffix)] = true;
    // The row, the position and the elite state have been read by now. Once in the pool the
    // controller can be reused for another enemy, so they must not be read from it later.
    ReturnEnemyToPool(parent.Get());
    std::vector<engine::Ref<BaseEnemyController>> children;
    for (int32_t i = 0; i < kSplitChildren; ++i) {
        const engine::Vec2 at = CalculateSplitPosition(position, i, kSplitChildren);
        PlaySplitEffect(at);
        try {
            // A null child and a thrown error are treated alike: the child is left out and the
            // next one is still tried.
            if (auto child = co_await CreateSplitEnemyAsync(row->splitTargetID, at, group))
                children.push_back(child);
        } catch (const std::exception& error) {
            engine::Log::Warn("a split child of enemy {} failed: {}", row->enemyID, error.what());
        }
    }
    // With no child there will be no later death to count, so the parent's own kill is processed
    // now and the elite mark is removed.
    if (children.empty()) {
        if (parent) ProcessKill(parent.Get(), false, elite);
        _splitUIDTracker.erase(group + std::string(kEliteSuffix));
        co_return;
    }
    if (children.size() == 1) {
        // A pair of one: its first death finishes it. When that child has died meanwhile, the
        // pair is finished now, or its kill would never count.
        if (_splitUIDTracker.contains(group)) {
            FinishSplitPair(children.front().Get(), group);
        } else {
            _splitUIDTracker[group] = true;
        }
    }
}

void EnemyManager::TryHandleDeathSpawnSkill(BaseEnemyController* parent) {
    // An elite parent announces its own death under its own id at once. The event sent when its
    // group is finished carries a member's id instead, if a member is still there.
    if (IsElite(parent)) DispatchEnemyEvent(GameEventType::EnemyDied, parent, parent->EnemyID);
    UnregisterEnemy(parent);
    CreateDeathSpawnEnemies(engine::Ref<BaseEnemyController>(parent)).Forget();
}

engine::Task<> EnemyManager::CreateDeathSpawnEnemies(engine::Ref<BaseEnemyController> parent) {
    if (!parent || !parent->EnemyData) co_return;
    EnemyRow row = parent->EnemyData;
    const engine::Vec2 position = parent->GetNode()->Position();
    const int32_t valid = DeathSpawnCount(*row);
    // A row that names no members is handled as an ordinary death. This comes before a group id is
    // drawn, so nothing is left in the trackers.
    if (valid == 0) {
        HandleNormalEnemyDeath(parent.Get());
        co_return;
    }
    const std::string group = GenerateSplitUID();
    const bool elite = IsElite(parent.Get());
    if (elite) _splitUIDTracker[group + std::string(kEliteSuffix)] = true;
    // The full count goes in before the first member is made, since members can die during the
    // waits that follow. SettleDeathSpawnGroup later takes off those that could not be made.
    _deathSpawnTracker[group] = valid;
    ReturnEnemyToPool(parent.Get());
    int32_t created = 0;
    engine::Ref<BaseEnemyController> last;
    for (const SpawnSlot& slot : kDeathSpawnSlots) {
        const int32_t id = engine::SaturatingCast<int32_t>((*row).*slot.id);
        if (id <= 0) continue;
        // Only x is held within the limits; y may lie anywhere the offset puts it.
        const engine::Vec2 at{ClampX(position.x + slot.offset.x), position.y + slot.offset.y};
        PlaySplitEffect(at);
        try {
            if (auto member = co_await CreateDeathSpawnEnemyAsync(id, at, group)) {
                ++created;
                // Kept so that SettleDeathSpawnGroup has a member to credit if it turns out that
                // the group is already over.
                last = member;
            }
        } catch (const std::exception& error) {
            engine::Log::Warn("a released enemy of enemy {} failed: {}", row->enemyID, error.what());
        }
    }
    SettleDeathSpawnGroup(parent, group, {valid, created, elite}, last, row->enemyID);
}

void EnemyManager::SettleDeathSpawnGroup(const engine::Ref<BaseEnemyController>& parent,
                                         const std::string& group, DeathSpawnTally tally,
                                         const engine::Ref<BaseEnemyController>& last,
                                         int32_t parentEnemyId) {
    // Not one member was made, so the kill falls to the parent and both tracker entries are
    // dropped.
    if (tally.created == 0) {
        if (parent) ProcessKill(parent.Get(), false, tally.elite);
        _splitUIDTracker.erase(group + std::string(kEliteSuffix));
        _deathSpawnTracker.erase(group);
        return;
    }
    // Members may have died while later ones were made: the failures come off the live count,
    // and a group that has no member left is finished here.
    auto entry = _deathSpawnTracker.find(group);
    // The entry is gone when all the members have died already and finished the group, or when
    // CleanupAllSplitUIDs has run. Either way there is nothing left to settle.
    if (entry == _deathSpawnTracker.end()) return;
    // Four named, three made and one of them dead: the entry stands at 3, loses 1 for the failure
    // and leaves 2 alive. Four named, one made and that one dead: 3 minus 3 gives 0, and the group
    // is finished here.
    entry->second -= tally.valid - tally.created;
    if (entry->second <= 0) FinishDeathSpawnGroup(last.Get(), group, last ? last->EnemyID : parentEnemyId);
}

engine::Task<engine::Ref<BaseEnemyController>> EnemyManager::CreateSplitEnemyAsync(int32_t enemyId,
                                                                                   engine::Vec2 position,
                                                                                   std::string groupId) {
    co_return co_await CreateGroupMemberAsync(enemyId, position, groupId);
}

engine::Task<engine::Ref<BaseEnemyController>> EnemyManager::CreateDeathSpawnEnemyAsync(int32_t enemyId,
                                                                                        engine::Vec2 position,
                                                                                        std::string groupId) {
    co_return co_await CreateGroupMemberAsync(enemyId, position, groupId);
}

// Loads, initialises and registers a member of either kind of group, and returns null at each step
// that fails. The group id is taken by value, so it lives in the coroutine across its waits.
engine::Task<engine::Ref<BaseEnemyController>> EnemyManager::CreateGroupMemberAsync(int32_t enemyId,
                                                                                    engine::Vec2 position,
                                                                                    std::string groupId) {
    EnemyRow row = co_await LoadEnemyDataAsync(enemyId);
    if (!row) co_return nullptr;
    engine::Ref<BaseEnemyController> member = co_await GetEnemyFromPoolAsync(enemyId, row, position);
    if (!member) co_return nullptr;
    co_await member->InitializeAsync(enemyId, row);
    if (!member) co_return nullptr;
    // The group id is what HandleSplitEnemyDeath later uses to find the group, so it has to be set
    // before the enemy is registered and can be killed.
    member->SetAsSplitEnemy(groupId, false);
    EnableAndResetComponents(member.Get());
    // An enemy that was pooled, destroyed or switched off during its initialisation is not
    // registered. The null makes the caller count it as a failed member.
    if (member->IsInPool() || member->IsBeingDestroyed() || !member->GetNode()->ActiveInHierarchy())
        co_return nullptr;
    RegisterEnemy(member.Get());
    co_return member;
}

// Takes the death of a member of either kind of group. A group found in _deathSpawnTracker counts
// down; any other is a pair, whose first death leaves a mark and whose second finishes it. Enemies
// without a group id are ignored.
void EnemyManager::HandleSplitEnemyDeath(BaseEnemyController* member) {
    if (!member || member->SplitGroupID.empty()) return;
    // Copied, because the member goes back to the pool further down and its own field may change.
    const std::string group = member->SplitGroupID;
    UnregisterEnemy(member);
    if (auto entry = _deathSpawnTracker.find(group); entry != _deathSpawnTracker.end()) {
        HandleDeathSpawnEnemyDeath(member, group, entry->second);
        return;
    }
    if (_splitUIDTracker.contains(group))
        FinishSplitPair(member, group);
    else
        _splitUIDTracker[group] = true;
    // Comes after the kill and the event, which still read the member. The wave check is last,
    // when the member is off the list and the trackers are up to date.
    ReturnEnemyToPool(member);
    CheckWaveCompletion();
}

void EnemyManager::FinishSplitPair(BaseEnemyController* member, const std::string& group) {
    _splitUIDTracker.erase(group);
    // Erase returns how many keys it removed, so this one call both clears the elite mark and
    // tells whether there was one.
    const bool elite = _splitUIDTracker.erase(group + std::string(kEliteSuffix)) > 0;
    ProcessKill(member, true, elite);
    NotifyEnemyKillToHordeDungeon();
    // The event carries the id of the enemy that split, taken from the child's row, or 0 when
    // there is no member or no row.
    const int32_t parentId = member && member->EnemyData ? member->EnemyData->splitParentID : 0;
    DispatchEnemyEvent(GameEventType::EnemyDied, member, parentId);
}

void EnemyManager::HandleDeathSpawnEnemyDeath(BaseEnemyController* member, std::string groupId,
                                              int32_t membersAlive) {
    // A group of 3 goes to 2 and then to 1 without a kill; the third death brings 0 and finishes
    // it.
    const int32_t remaining = membersAlive - 1;
    if (remaining > 0)
        _deathSpawnTracker[groupId] = remaining;
    else
        FinishDeathSpawnGroup(member, groupId, member ? member->EnemyID : 0);
    ReturnEnemyToPool(member);
    CheckWaveCompletion();
}

void EnemyManager::FinishDeathSpawnGroup(BaseEnemyController* member, const std::string& group,
                                         int32_t enemyId) {
    // Removed before the kill is processed, so a death handled in the meantime cannot find the
    // group and finish it again.
    _deathSpawnTracker.erase(group);
    const bool elite = _splitUIDTracker.erase(group + std::string(kEliteSuffix)) > 0;
    ProcessKill(member, true, elite);
    NotifyEnemyKillToHordeDungeon();
    DispatchEnemyEvent(GameEventType::EnemyDied, member, enemyId);
}

// Drops the groups still in progress along with their elite marks. A death-spawn group that is
// still making members then finds no entry in SettleDeathSpawnGroup and ends without a kill.
void EnemyManager::CleanupAllSplitUIDs() {
    _splitUIDTracker.clear();
    _deathSpawnTracker.clear();
}

}  // namespace cb
