/*
 * Implements the shared start and stop of lobby modules, and the data module's lookups on top of
 * it. The base guards the overridable internal steps with one flag, so cleanup runs only after a
 * completed initialisation. The data module keeps no manager of its own: each accessor asks the
 * registry, and callers must handle an empty result. Its two queries fall back to a fixed answer,
 * locked or the default cost, when their source is absent.
 */
#include "battle/flow/stage/stage_unlock_manager.h"
#include "core/assets/game_assets.h"
#include "core/managers/managers.h"
#include "engine/assets/asset_types.h"
#include "engine/assets/assets.h"
#include "engine/log/log.h"
#include "engine/records/record_json.h"
#include "lobby/lobby_modules.h"
#include "meta/patrol/patrol_manager.h"
#include "meta/quests/content_unlock_manager.h"
#include "meta/quests/daily_quest_manager.h"
#include "meta/quests/guide_quest_manager.h"
#include "meta/stamina/stamina_manager.h"
#include "meta/treasure/treasure_box_manager.h"
#include "meta/upgrades/hero_upgrade_manager.h"
#include "meta/upgrades/unit_upgrade_manager.h"
#include "player/currency/currency_manager.h"
#include "player/profile/player_data_manager.h"
#include "player/save/save_data_manager.h"
#include "player/tables/currency_tables.h"
#include "shop/daily/daily_shop_manager.h"
#include "tutorial/tutorial_manager.h"
#include "ui/framework/ui_manager.h"

namespace cb {

namespace {

// The stamina settings' one table; the per-setting rows are its view.
constexpr std::string_view kStaminaSettings = "tables/player/StaminaSettingData";

// Mirrors the outer JSON object, whose rows sit in an array under the key "datas"; the member name
// has to match that key.
struct StaminaSettingTable {
    std::vector<StaminaSettingDataJsonData> datas;
    FIELDS(datas)
};

}  // namespace

// The flag is set only after the awaited work finishes. If that work throws, the flag stays false
// and a later call starts again from the beginning.
engine::Task<> LobbyModuleBase::InitializeAsync() {
    if (_initialized) co_return;
    co_await InitializeInternalAsync();
    _initialized = true;
}

// Does nothing after a failed initialisation, so an internal step that throws has to release what
// it had already taken. After a cleanup the module can be initialised again.
void LobbyModuleBase::Cleanup() {
    if (!_initialized) return;
    // Runs while the flag is still true, so IsInitialized still answers true inside the override.
    CleanupInternal();
    _initialized = false;
}

// Lets a module without asynchronous setup skip the override; the co_return makes the empty body a
// coroutine that completes normally.
engine::Task<> LobbyModuleBase::InitializeInternalAsync() { co_return; }

engine::Ref<PlayerDataManager> LobbyDataModule::GetPlayerDataManager() const {
    return Managers::Find<PlayerDataManager>();
}
engine::Ref<StageUnlockManager> LobbyDataModule::GetStageUnlockManager() const {
    return Managers::Find<StageUnlockManager>();
}
engine::Ref<ContentUnlockManager> LobbyDataModule::GetContentUnlockManager() const {
    return Managers::Find<ContentUnlockManager>();
}
engine::Ref<SaveDataManager> LobbyDataModule::GetSaveDataManager() const {
    return Managers::Find<SaveDataManager>();
}
engine::Ref<UnitUpgradeManager> LobbyDataModule::GetUnitUpgradeManager() const {
    return Managers::Find<UnitUpgradeManager>();
}
engine::Ref<HeroUpgradeManager> LobbyDataModule::GetHeroUpgradeManager() const {
    return Managers::Find<HeroUpgradeManager>();
}
engine::Ref<CurrencyManager> LobbyDataModule::GetCurrencyManager() const {
    return Managers::Find<CurrencyManager>();
}
engine::Ref<PatrolManager> LobbyDataModule::GetPatrolManager() const {
    return Managers::Find<PatrolManager>();
}
engine::Ref<DailyShopManager> LobbyDataModule::GetDailyShopManager() const {
    return Managers::Find<DailyShopManager>();
}
engine::Ref<DailyQuestManager> LobbyDataModule::GetDailyQuestManager() const {
    return Managers::Find<DailyQuestManager>();
}
engine::Ref<GuideQuestManager> LobbyDataModule::GetGuideQuestManager() const {
    return Managers::Find<GuideQuestManager>();
}
engine::Ref<TutorialManager> LobbyDataModule::GetTutorialManager() const {
    return Managers::Find<TutorialManager>();
}
engine::Ref<TreasureBoxManager> LobbyDataModule::GetTreasureBoxManager() const {
    return Managers::Find<TreasureBoxManager>();
}
engine::Ref<StaminaManager> LobbyDataModule::GetStaminaManager() const {
    return Managers::Find<StaminaManager>();
}
// The UI manager is found through its own lookup, not through the Managers registry used by the
// accessors above.
engine::Ref<UIManager> LobbyDataModule::GetUIManager() const { return UIManager::Find(); }

// A missing unlock manager counts as locked, so no stage passes before that manager exists.
bool LobbyDataModule::ValidateStageUnlock(int32_t stageID) const {
    auto unlock = GetStageUnlockManager();
    return unlock && unlock->IsStageUnlocked(stageID);
}

// Looks the table up and parses it on each call; nothing is cached here. A row for the game cost
// with value 8 gives 8, and without such a row the result is the default 5.
int32_t LobbyDataModule::GetGameStaminaCost() const {
    engine::Assets* assets = GameAssets();
    if (!assets) return kDefaultGameStaminaCost;
    try {
        // A table that cannot be found skips the block and yields the default without a warning;
        // only an exception is logged.
        if (auto text = assets->TryLoad<engine::TextAsset>(kStaminaSettings)) {
            auto table = engine::ReadJsonText<StaminaSettingTable>(text->text);
            // The first matching row wins, and its value is returned as it stands, with no range
            // check.
            for (const StaminaSettingDataSO& row : StaminaSettingDataSOParser::FromJsonList(table.datas))
                if (row.settingID == EStaminaSettingID::GAME_STAMINA_COST) return row.value;
        }
    } catch (const std::exception& error) {
        engine::Log::Warn("the stamina settings could not be read: {}", error.what());
    }
    return kDefaultGameStaminaCost;
}

}  // namespace cb
