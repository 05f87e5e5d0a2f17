// The guild's part in a battle, registered with its raid's game mode: the raid's stage play, boss
// entrance and strengthening, the guild level's bonuses, the lender's minions, and what the guild
// hears of a battle, each asked of the guild manager.
#include <optional>

#include "battle/flow/battle_types.h"
#include "battle/flow/stage/stage_manager.h"
#include "battle/mode/battle_modes.h"
#include "battle/mode/mode_stage_play.h"
#include "battle/units/spawn/unit_spawn_manager.h"
#include "boot/scenes/scene_manager.h"
#include "core/managers/managers.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "modes/guild/guild_manager.h"
#include "modes/guild/guild_quest_module.h"
#include "modes/guild/guild_rental_module.h"
#include "modes/guild/raid/guild_raid_boss_entrance_spawner.h"
#include "modes/guild/raid/guild_raid_stage_play_service.h"
#include "ui/popups/toast_manager.h"

namespace cb {

namespace {

// Used for the entrance when no raid status is cached or its BossId is not above 0.
constexpr int32_t kDefaultBossId = 50101;
constexpr float kRentalToastDuration = 0.1f;

// Looked up at each use instead of being stored; the result can be empty, so callers test it.
engine::Ref<GuildManager> Guild() { return Managers::Find<GuildManager>(); }

// A selected lender serves the next start of a normal or elite stage, with or without success. A
// reply that comes back after its battle has ended places nothing.
engine::Task<> TrySpawnRentalMinionsAsync(engine::Ref<UnitSpawnManager> spawns) {
    try {
        auto guild = Guild();
        GuildRentalModule* rental = guild ? guild->Rental() : nullptr;
        if (!rental || !rental->HasSelectedLender()) co_return;
        auto stages = Managers::Find<StageManager>();
        // Other kinds of stage leave before ConfirmAsync, so the selection is kept for a later
        // normal or elite stage.
        if (!stages || !stages->CurrentStageData ||
            !stage_ids::IsNormalOrElite(stages->CurrentStageData->stageID))
            co_return;
        // Remembers which battle asked. The 0 used when there is no spawn manager fails the check
        // after the wait.
        const uint64_t battle = spawns ? spawns->BattleToken() : 0;
        ServerReply<GuildRentalConfirmResponse> reply =
            co_await rental->ConfirmAsync(rental->SelectedLenderGamerId());
        // Both are fetched again because the manager may have gone during the wait, and the plain
        // rental pointer with it.
        guild = Guild();
        rental = guild ? guild->Rental() : nullptr;
        if (!guild || !rental) co_return;
        // The server has spent the selection either way; a battle that ended meanwhile gets nothing.
        stages = Managers::Find<StageManager>();
        // If the token was 7 before the wait and is 8 now, another battle is running and these
        // minions are not for it. The spawn manager and the stage must also still be active.
        if (battle == 0 || !spawns || spawns->BattleToken() != battle || !spawns->IsInitialized() ||
            !stages || !stages->IsStageActive) {
            // Without this the next stage would confirm the same lender again, although nothing
            // was placed here.
            rental->ClearSelection();
            co_return;
        }
        const bool notInGuild = guild->HandleGuildNotJoinedIfNeeded(reply);
        // Minions are placed only if all of these hold, and data is tested before it is read. Any
        // other reply shows the resolved error as a toast, and both branches then clear the
        // selection.
        if (reply && !reply->hasError && reply->data && !notInGuild) {
            spawns->SpawnRentalMinions(reply->data->lender_minions);
        } else {
            ToastManager::ShowToast(GuildErrorMessage::Resolve(reply), kRentalToastDuration,
                                    ToastType::Default);
        }
        rental->ClearSelection();
    } catch (const engine::TaskCanceled&) {
    } catch (const std::exception&) {
        // The check ends quietly; the selection stays for the next stage.
    }
}

class GuildBattleMode final : public BattleMode {
public:
    // Being on depends on the current game mode, while being present needs only a guild manager,
    // so the guild can be present while another mode is played.
    bool IsOn() const override { return SceneManager::GameModeNow() == GameModeType::GuildRaid; }
    bool IsPresent() const override { return static_cast<bool>(Guild()); }

    void StartStagePlay(IStageServiceContext& context) override { _stagePlay.Start(context); }
    void EndStagePlay() override { _stagePlay.End(); }
    engine::Task<> StartStageAsync(std::shared_ptr<const StageDataSO> stage,
                                   engine::CancelToken token) override {
        auto* service = _stagePlay.Get();
        // With no service running, the caller gets a finished task and is not left waiting.
        return service ? service->StartStageAsync(std::move(stage), token) : engine::Task<>::Completed();
    }
    void OnGameOver() override {
        if (auto* raid = _stagePlay.Get()) raid->OnGuildRaidGameOver();
    }
    engine::Animator* SpawnEntrance() override {
        GuildRaidBossEntranceSpawner* spawner = nullptr;
        // The search stops at the first spawner found, so with several the order of the roots
        // decides. With none there is no entrance, and the caller gets null.
        for (engine::Node* root : engine::Scenes::Active().Roots())
            if ((spawner = root->GetComponentInChildren<GuildRaidBossEntranceSpawner>(true))) break;
        if (!spawner) return nullptr;
        int32_t bossId = kDefaultBossId;
        // Only a positive BossId replaces the default; a cached status with BossId 0 keeps it.
        if (auto guild = Guild())
            if (auto status = guild->CachedRaidStatus(); status && status->BossId > 0)
                bossId = status->BossId;
        return spawner->SpawnEntrance(bossId);
    }

    // The manager's ratio is passed on unchanged, and 0 stands for no bonus when there is no
    // manager. The experience bonus below works the same way.
    float FinalAttackBonus() const override {
        auto guild = Guild();
        return guild ? guild->GetMyLevelEffectRatio(EGuildLevelEffect::FinalAtk) : 0;
    }
    float ExpBonusRatio() const override {
        auto guild = Guild();
        return guild ? guild->GetMyLevelEffectRatio(EGuildLevelEffect::Exp) : 0;
    }
    int32_t RaidStrengthenStack() const override {
        auto guild = Guild();
        std::optional<GuildRaidStatus> status = guild ? guild->CachedRaidStatus() : std::nullopt;
        // Both the status and its Strengthen part can be absent, and either gap reads as a stack
        // of 0.
        return status && status->Strengthen ? status->Strengthen->Stack : 0;
    }
    void SyncMyCombatPower() override {
        // Nobody awaits the sync, so the battle goes on without learning how it ended.
        if (auto guild = Guild()) guild->SyncMyCombatPowerAsync().Forget();
    }
    void RefreshQuestStatus() override {
        auto guild = Guild();
        // The quest module is tested as well, since a guild can be there without it.
        if (!guild || !guild->HasGuild() || !guild->Quest()) return;
        guild->Quest()->RefreshStatusAsync(false).Forget();
    }
    engine::Task<> SpawnRentalMinionsAsync(engine::Ref<UnitSpawnManager> spawns) override {
        // The coroutine takes the Ref by value, so its handle stays valid across the wait for the
        // server, whatever the caller does with its own.
        return TrySpawnRentalMinionsAsync(std::move(spawns));
    }

private:
    // Start and End bracket its service. StartStageAsync and OnGameOver test Get for null, so
    // either may be called outside that span.
    ModeStagePlay<GuildRaidStagePlayService> _stagePlay;
};

// Constructed at static initialization, this ties the class to GuildRaid, so other code need not
// name it.
const BattleModeRegistration<GuildBattleMode> kGuildBattleMode(GameModeType::GuildRaid);

}  // namespace

}  // namespace cb
