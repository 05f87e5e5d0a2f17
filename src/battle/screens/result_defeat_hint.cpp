// A lost battle says what to improve, under the stage's name where a clear shows the bunker's
// health: a bunker broken by the crawlers asks for guards near it (and a stronger bunker once its
// upgrades are open), a snake that got through asks for more damage on the road, and in the fight
// from the middle, where the bunker stands under the hero, a fall asks to turn on the nearest
// foes first. The modes with a score line of their own show none, nor does a battle that the player
// gave up, which neither fell nor let a snake through.
#include "battle/flow/bunker/base_system_manager.h"
#include "battle/flow/stage/stage_manager.h"
#include "battle/flow/statistics/game_result_data.h"
#include "battle/flow/tables/stage_rows.h"
#include "battle/screens/game_result_ui.h"
#include "core/managers/managers.h"
#include "core/text/localization_manager.h"
#include "engine/scene/node.h"
#include "engine/ui/ui_text.h"
#include "meta/quests/content_unlock_manager.h"

namespace cb {

namespace {
constexpr const char* kBunkerFellKey = "defeat_hint_bunker";
constexpr const char* kBunkerFellEarlyKey = "defeat_hint_bunker_early";
constexpr const char* kCentreFellKey = "defeat_hint_center";
constexpr const char* kSnakeThroughKey = "defeat_hint_snake";
}  // namespace

const char* GameResultUI::DefeatHintKey(const GameResultData& result, DefeatContext context) {
    if (context.gaveUp) return nullptr;
    if (result.BaseHealthPercentage > 0) return kSnakeThroughKey;
    if (context.fromTheMiddle) return kCentreFellKey;
    return context.bunkerUpgradeOpen ? kBunkerFellKey : kBunkerFellEarlyKey;
}

void GameResultUI::ShowDefeatHint(std::optional<int32_t> hordeScore) {
    if (!_defeatHintText) return;
    const bool scored =
        hordeScore || _gameModeType == GameModeType::PunchKing || _gameModeType == GameModeType::GuildRaid;
    const char* key = nullptr;
    if (!_isCleared && !scored && _resultData) {
        DefeatContext context;
        if (auto gate = Managers::Find<ContentUnlockManager>())
            context.bunkerUpgradeOpen = gate->IsContentUnlocked(EContentType::Feature_BunkerUpgrade);
        // The stage has stopped by now, and with it the battle's own flag: the stage's row says how
        // it was fought.
        if (auto stages = Managers::Find<StageManager>()) {
            const StageDataSO* stage = stages->LoadStageData(_resultData->StageID);
            context.fromTheMiddle =
                stage ? stage->marineAttackType == EMarineAttackType::Center : stages->Is360AttackModeEnabled;
        }
        if (auto bases = Managers::Find<BaseSystemManager>()) context.gaveUp = bases->EndedByGivingUp();
        key = DefeatHintKey(*_resultData, context);
    }
    _defeatHintText->GetNode()->SetActive(key != nullptr);
    if (key) _defeatHintText->SetText(LocalizationManager::GetLocalizedText(key));
}

}  // namespace cb
