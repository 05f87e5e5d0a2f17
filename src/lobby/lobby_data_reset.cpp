// The reset of every feature manager to its starting values, after the stored data was reset. Each
// step runs only for a manager that exists; the lobby's stage lists are left to its next refresh.
#include "battle/flow/stage/stage_unlock_manager.h"
#include "engine/tasks/waits.h"
#include "lobby/lobby_modules.h"
#include "meta/patrol/patrol_manager.h"
#include "meta/quests/content_unlock_manager.h"
#include "meta/quests/daily_quest_manager.h"
#include "meta/quests/guide_quest_manager.h"
#include "meta/stamina/stamina_manager.h"
#include "meta/upgrades/hero_upgrade_manager.h"
#include "meta/upgrades/unit_upgrade_manager.h"
#include "player/currency/currency_manager.h"
#include "player/profile/player_data_manager.h"
#include "shop/daily/daily_shop_manager.h"
#include "tutorial/tutorial_manager.h"
#include "tutorial/tutorial_save_data.h"

namespace cb {

namespace {
// Passed as the hero's rank on a reset, so a fresh player starts at rank 1, not 0.
constexpr int32_t kFirstHeroRank = 1;
}  // namespace

// The steps run in order, and an exception from one skips those after it. Accessors are used again
// after the wait on the daily quests, so the module must stay alive until the task ends.
engine::Task<> LobbyDataModule::ResetAllManagersToDefaultAsync() {
    if (auto player = GetPlayerDataManager()) player->ResetToDefaultValues();
    if (auto stages = GetStageUnlockManager()) stages->LoadStageUnlockData(std::vector<int32_t>{});
    if (auto gate = GetContentUnlockManager()) gate->LoadUnlockData({});
    if (auto units = GetUnitUpgradeManager()) units->ResetToDefaultLevels();
    // Value-initialised option counts go in together with the first rank, replacing rank and
    // options in one call.
    if (auto hero = GetHeroUpgradeManager()) hero->LoadProgress(kFirstHeroRank, HeroOptionCounts{});
    if (auto wallet = GetCurrencyManager()) wallet->ResetToDefault();
    if (auto stamina = GetStaminaManager()) stamina->ResetToDefaultValues();
    if (auto patrol = GetPatrolManager()) patrol->ResetToDefaultValues();
    if (auto shop = GetDailyShopManager()) shop->ResetToDefaultValues();
    // The only reset that is awaited: the guide quests and the tutorial are reset only after it
    // has finished.
    if (auto daily = GetDailyQuestManager()) co_await daily->ResetToDefaultValues();
    if (auto guide = GetGuideQuestManager()) guide->ResetToDefaultValues();
    if (auto tutorial = GetTutorialManager()) {
        // A new object is built instead of editing the manager's current one. Fields not set below
        // keep the defaults of their type.
        auto fresh = std::make_shared<TutorialSaveDataType>();
        fresh->currentStep = 0;
        fresh->isCompleted = false;
        fresh->currentStageForTutorial = TutorialSaveDataType::kFirstTutorialStage;
        // The move gives the local handle away, so fresh must not be used after this line.
        tutorial->LoadFromSaveData(std::move(fresh));
    }
    // Even with no manager present the task waits for the next frame, so a caller that awaits it
    // continues after that and not within the same call.
    co_await engine::NextFrame();
}

}  // namespace cb
