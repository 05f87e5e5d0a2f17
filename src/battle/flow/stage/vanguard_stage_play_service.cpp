/*
 * Keeps the duel mode's run-wide state in g_state and turns stage ids into what a battle needs.
 * Ids come from RollStageIds, and BuildStageDataAsync makes one id into a stage record while also
 * setting the shared enemy scale, so a build changes what CurrentEnemyScale returns. Enemy ids
 * take another path: two packed tables, read at first use and then kept, are joined by wave id in
 * GetStageEnemyIds. The berserk switches are just stored here for others to read.
 */
#include "battle/flow/stage/vanguard_stage_play_service.h"

#include <algorithm>

#include "battle/enemies/base_enemy_controller.h"
#include "battle/enemies/debuffs/debuff_controller.h"
#include "battle/flow/enemies/enemy_manager.h"
#include "boot/scenes/scene_manager.h"
#include "core/assets/resource_manager.h"
#include "core/data/static_tables.h"
#include "core/managers/managers.h"
#include "engine/app/reset_registry.h"
#include "engine/log/log.h"
#include "engine/records/record_json.h"
#include "engine/values/composite_format.h"

namespace cb {

namespace {

// The duel mode's state lives for the run; a new game in the same process starts it afresh.
struct VanguardState {
    float currentEnemyScale = 1;
    int32_t debugForcedStageId = 0;
    // No value means the table has not been read yet; an empty map means it was read and gave
    // nothing. The same holds for waveCache.
    std::optional<std::map<int32_t, std::vector<int32_t>>> stageWaveIds;
    std::optional<std::map<int32_t, WaveDataSO>> waveCache;
    bool berserkAllDebuffImmunity = false;
    bool berserkSpeedBoost = false;
    // Owns the record whose raw pointer BuildStageDataAsync hands out.
    std::shared_ptr<const StageDataSO> lastBuiltStage;
    // On the launch's seed, made at the first roll: the stages of the next matches are no seed's
    // to repeat, but a driven run repeats as a whole.
    std::optional<engine::Random> stageRolls;
};

engine::Resettable<VanguardState> g_state("duel stage service");
constexpr uint64_t kStageRollStream = 0x7374'6167'6573ULL;

// An absent text gives nothing silently, while one that does not parse also logs a warning.
// Callers treat both alike and keep an empty table.
template <class Wrapper>
std::optional<Wrapper> ReadPacked(std::string_view path) {
    const std::string text = StaticTables::PackedText(path);
    if (text.empty()) return std::nullopt;
    try {
        return engine::ReadJsonText<Wrapper>(text);
    } catch (const std::exception& error) {
        engine::Log::Warn("{} did not read: {}", path, error.what());
        return std::nullopt;
    }
}

struct VanguardWaveWrapper {
    std::vector<WaveDataJson> datas;
    FIELDS(datas)
};

}  // namespace

bool VanguardStagePlayService::IsVanguardMode() {
    return SceneManager::GameModeNow() == GameModeType::Vanguard;
}

float VanguardStagePlayService::CurrentEnemyScale() { return g_state->currentEnemyScale; }
void VanguardStagePlayService::SetCurrentEnemyScale(float scale) { g_state->currentEnemyScale = scale; }
int32_t VanguardStagePlayService::DebugForcedStageId() { return g_state->debugForcedStageId; }
void VanguardStagePlayService::SetDebugForcedStageId(int32_t stageId) {
    // Zero stands for no forced stage, so a negative id is stored as 0 and RollStageIds goes back
    // to drawing.
    g_state->debugForcedStageId = std::max(0, stageId);
}
bool VanguardStagePlayService::BerserkAllDebuffImmunity() { return g_state->berserkAllDebuffImmunity; }
bool VanguardStagePlayService::BerserkSpeedBoost() { return g_state->berserkSpeedBoost; }

// Both switches are written together; to change one, pass the other's current value along.
void VanguardStagePlayService::SetBerserkState(bool allDebuffImmunity, bool speedBoost) {
    g_state->berserkAllDebuffImmunity = allDebuffImmunity;
    g_state->berserkSpeedBoost = speedBoost;
}

engine::Task<std::shared_ptr<VanguardStageDataSO>> VanguardStagePlayService::LoadStageDataAsync(
    int32_t stageId) {
    auto resources = Managers::Find<ResourceManager>();
    if (!resources) co_return nullptr;
    co_return co_await resources->LoadResourceAsync<VanguardStageDataSO>(
        engine::Compose("{0}/{1}", kStageAssetFolder, stageId), true);
}

// The shared scale and the last record change once the asset has loaded. A failed load returns
// null and leaves both as the previous build set them.
engine::Task<const StageDataSO*> VanguardStagePlayService::BuildStageDataAsync(int32_t stageId) {
    std::shared_ptr<VanguardStageDataSO> asset = co_await LoadStageDataAsync(stageId);
    if (!asset) co_return nullptr;
    g_state->currentEnemyScale = asset->enemyScale;
    auto stage = std::make_shared<StageDataSO>();
    stage->stageID = asset->stageID;
    stage->stageName = asset->stageName;
    stage->stageHpCoefficient = asset->stageHpCoefficient;
    stage->stageAtkCoefficient = asset->stageAtkCoefficient;
    stage->marineAttackType = asset->marineAttackType;
    stage->waveIDs = asset->waveIDs;
    stage->enemyResist = asset->enemyResist;
    stage->enemyResistRate = asset->enemyResistRate;
    // The local pointer ends with the coroutine, so without this reference the returned raw
    // pointer would dangle at once. Assigning it also lets go of the record from the build before.
    g_state->lastBuiltStage = stage;
    co_return stage.get();
}

std::vector<int32_t> VanguardStagePlayService::RollStageIds() {
    // A forced stage fills the whole match: 8005 gives 8005, 8005, 8005, and no random number is
    // used up.
    if (g_state->debugForcedStageId >= 1)
        return std::vector<int32_t>(kStagesPerMatch, g_state->debugForcedStageId);
    // Made once and then kept, so a later match continues the sequence; making it anew for each
    // roll would draw the same three stages again.
    if (!g_state->stageRolls) g_state->stageRolls = engine::Random::OnLaunchSeed(kStageRollStream);
    return PickStageIds(*g_state->stageRolls);
}

// Draws without putting back, which keeps the picks distinct. If the first index is 4, it takes
// 8005 and the list closes up, so a second index of 4 takes 8006.
std::vector<int32_t> VanguardStagePlayService::PickStageIds(engine::Random& random) {
    std::vector<int32_t> candidates;
    for (int32_t id = kFirstStage; id <= kLastStage; ++id) candidates.push_back(id);
    std::vector<int32_t> picked;
    for (int i = 0; i < kStagesPerMatch && !candidates.empty(); ++i) {
        const size_t at = random.Below(static_cast<uint32_t>(candidates.size()));
        picked.push_back(candidates[at]);
        candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(at));
    }
    return picked;
}

// Lists enemy ids in the order they first appear over the stage's waves: waves holding 5, 7 and 7,
// 9 give 5, 7, 9. An unknown stage gives an empty list, and a wave id without a row is skipped.
std::vector<int32_t> VanguardStagePlayService::GetStageEnemyIds(int32_t stageId) {
    std::vector<int32_t> ids;
    const auto& stages = GetVanguardStageWaveIds();
    auto stage = stages.find(stageId);
    if (stage == stages.end()) return ids;
    const auto& waves = GetVanguardWaveCache();
    for (int32_t waveId : stage->second) {
        auto wave = waves.find(waveId);
        if (wave == waves.end()) continue;
        for (int32_t id : wave->second.enemyIDs)
            if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
    }
    return ids;
}

const std::map<int32_t, std::vector<int32_t>>& VanguardStagePlayService::GetVanguardStageWaveIds() {
    if (!g_state->stageWaveIds) {
        // The map is put in place before the read, so a file that fails to read is not tried again
        // on the next call. If two rows share a stage id, the later one wins.
        g_state->stageWaveIds.emplace();
        if (auto file = ReadPacked<VanguardStageWaveWrapper>(kStageFile))
            for (const VanguardStageWaveEntry& entry : file->datas)
                (*g_state->stageWaveIds)[entry.stageID] = entry.waveIDs;
    }
    return *g_state->stageWaveIds;
}

const std::map<int32_t, WaveDataSO>& VanguardStagePlayService::GetVanguardWaveCache() {
    if (!g_state->waveCache) {
        g_state->waveCache.emplace();
        if (auto file = ReadPacked<VanguardWaveWrapper>(kWaveFile))
            for (const WaveDataJson& row : file->datas)
                (*g_state->waveCache)[row.waveID] = WaveDataSOParser::FromJson(row);
    }
    return *g_state->waveCache;
}

// Reaches the enemies alive at this moment and leaves the berserk switches as they are.
void VanguardStagePlayService::ClearAllEnemyDebuffs() {
    auto enemies = Managers::Find<EnemyManager>();
    if (!enemies) return;
    for (const auto& enemy : enemies->AliveEnemies())
        if (enemy)
            if (DebuffController* debuffs = enemy->Debuffs()) debuffs->ClearAllDebuffs();
}

}  // namespace cb
