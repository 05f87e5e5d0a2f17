// A lost battle says what to improve, under the stage's name where a clear shows the bunker's
// health: a bunker broken by the crawlers asks for a stronger bunker and guards near it, a snake
// that got through asks for more damage on the road. The modes with a score line of their own
// show none.
#include "battle/flow/statistics/game_result_data.h"
#include "battle/screens/game_result_ui.h"
#include "core/text/localization_manager.h"
#include "engine/scene/node.h"
#include "engine/ui/ui_text.h"

namespace cb {

namespace {
constexpr const char* kBunkerFellKey = "defeat_hint_bunker";
constexpr const char* kSnakeThroughKey = "defeat_hint_snake";
}  // namespace

const char* GameResultUI::DefeatHintKey(const GameResultData& result) {
    return result.BaseHealthPercentage <= 0 ? kBunkerFellKey : kSnakeThroughKey;
}

void GameResultUI::ShowDefeatHint(std::optional<int32_t> hordeScore) {
    if (!_defeatHintText) return;
    const bool scored =
        hordeScore || _gameModeType == GameModeType::PunchKing || _gameModeType == GameModeType::GuildRaid;
    const bool shown = !_isCleared && !scored && _resultData;
    _defeatHintText->GetNode()->SetActive(shown);
    if (shown) _defeatHintText->SetText(LocalizationManager::GetLocalizedText(DefeatHintKey(*_resultData)));
}

}  // namespace cb
