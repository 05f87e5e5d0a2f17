/*
 * Turns a round index into rich text by loading the round's stage row and translating its paired
 * race and rate lists into coloured lines. BuildRoundMessageAsync joins the title and body that
 * LoadRoundTextAsync returns, and that method leaves the body to BuildStageResistRichText. No
 * state is kept between calls; a round that cannot be loaded travels as a RoundText whose `found`
 * is false.
 */
#include "modes/vanguard/screens/vanguard_stage_resist_tooltip.h"

#include <cmath>

#include "battle/flow/stage/vanguard_stage_play_service.h"
#include "core/managers/managers.h"
#include "core/text/localization_manager.h"
#include "engine/values/composite_format.h"
#include "engine/values/enum_names.h"
#include "modes/vanguard/vanguard_manager.h"

namespace cb {

namespace {

// Added to the race's number when the rate is above zero: Human uses key 01 for a weakness and 06
// for a resistance.
constexpr int32_t kResistKeyOffset = 5;
constexpr std::string_view kWeakColour = "87CFFA";
constexpr std::string_view kResistColour = "FF4545";
constexpr float kPercent = 100;

// The race words in the order their names are matched.
constexpr std::pair<std::string_view, int32_t> kRaceWords[] = {
    {"Human", 1}, {"Alien", 2}, {"Ancient", 3}, {"Machine", 4}, {"Nature", 5}};

// The key's text, or the key itself when no text stands for it.
std::string TextOrKey(std::string_view key) {
    std::string text = LocalizationManager::FindLocalizedText(key).value_or(std::string());
    return text.empty() ? std::string(key) : text;
}

// The search resumes after the inserted text, so a replacement is not scanned again. `from` must
// not be empty: an empty pattern matches at any position and the loop would not end.
void ReplaceAll(std::string& text, std::string_view from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

}  // namespace

int32_t VanguardStageResistTooltip::ResistPercent(float rate) {
    // The sign is dropped because the key and colour carry it: -0.25 gives 25, and 0.125 gives
    // 12.5, which becomes 12 in the default rounding mode.
    const float percent = std::fabs(rate) * kPercent;
    return static_cast<int32_t>(std::nearbyint(percent));
}

std::optional<int32_t> VanguardStageResistTooltip::RaceKeyNumber(EUnitRaceType race) {
    const std::string name = engine::EnumName(race);
    for (const auto& [word, number] : kRaceWords)
        if (name.find(word) != std::string::npos) return number;
    return std::nullopt;
}

std::string VanguardStageResistTooltip::BuildStageResistRichText(const std::vector<EUnitRaceType>& races,
                                                                 const std::vector<float>& rates,
                                                                 float stageHpCoefficient) {
    std::string text;
    // Surplus entries in the longer list are ignored.
    const size_t paired = std::min(races.size(), rates.size());
    for (size_t i = 0; i < paired; ++i) {
        const float rate = rates[i];
        const std::optional<int32_t> race = RaceKeyNumber(races[i]);
        if (rate == 0 || !race) continue;
        const int32_t number = rate < 0 ? *race : *race + kResistKeyOffset;
        const std::string key = engine::Compose("Stage_Effects_{0:D2}", number);
        const int32_t value = ResistPercent(rate);
        std::string line = TextOrKey(key);
        // A text that cannot be composed stays as it was, and the two replacements below then fill
        // its placeholders.
        line = engine::TryCompose(line, value).value_or(line);
        ReplaceAll(line, "{0}", std::to_string(value));
        ReplaceAll(line, "{value}", std::to_string(value));
        if (!text.empty()) text += "\n";
        text += engine::Compose("<color=#{0}>{1}</color>", rate < 0 ? kWeakColour : kResistColour, line);
    }
    // Zero rates and races without a key number add no line, so lists holding nothing else also
    // end here. A coefficient of exactly 1 takes the move speed text.
    if (text.empty())
        text = TextOrKey(stageHpCoefficient > 1 ? "Stage_Effects_Health" : "Stage_Effects_MoveSpeed");
    return text;
}

engine::Task<VanguardStageResistTooltip::RoundText> VanguardStageResistTooltip::LoadRoundTextAsync(
    int32_t roundIndex) {
    engine::Ref<VanguardManager> manager = Managers::Find<VanguardManager>();
    if (!manager) co_return RoundText{};
    const std::vector<int32_t> stages = manager->GetMatchStageIds();
    // The index is tested while still signed, before the cast below could turn a negative one into
    // a huge position.
    if (stages.empty() || roundIndex < 0 || roundIndex >= static_cast<int32_t>(stages.size()))
        co_return RoundText{};
    std::shared_ptr<VanguardStageDataSO> row =
        co_await VanguardStagePlayService::LoadStageDataAsync(stages[static_cast<size_t>(roundIndex)]);
    if (!row) co_return RoundText{};
    co_return RoundText{
        true, LocalizationManager::GetLocalizedTextFormat("vanguard_round_number", roundIndex + 1),
        BuildStageResistRichText(row->enemyResist, row->enemyResistRate, row->stageHpCoefficient)};
}

engine::Task<std::string> VanguardStageResistTooltip::BuildRoundMessageAsync(int32_t roundIndex) {
    const RoundText round = co_await LoadRoundTextAsync(roundIndex);
    if (!round.found) co_return std::string();
    co_return round.body.empty() ? round.title : round.title + "\n\n" + round.body;
}

}  // namespace cb
