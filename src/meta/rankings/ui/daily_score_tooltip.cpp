/*
 * Builds one rich-text string from a list of daily horde scores and shows it in a popup. The
 * caller passes the finished list as the first screen parameter, and nothing is loaded here.
 * Opened checks the list, DisplayDailyScores writes the text and DailyScoresText composes it.
 * Either button hides the tooltip through the UI manager.
 */
#include "meta/rankings/ui/daily_score_tooltip.h"

#include <fmt/format.h>

#include "core/text/localization_manager.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_text.h"
#include "engine/values/composite_format.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"

namespace cb {

REGISTER_SCREEN(DailyScoreTooltip, "_tooltipContainer", "_backgroundButton");

namespace {

// These two values share the score field with real points, so they must be tested before a score
// is formatted as a number.
constexpr int32_t kNoRecord = 0;
constexpr int32_t kLocked = -1;
constexpr const char* kScoreTable = "score_points_format";
constexpr const char* kDayTable = "day_label_format";

std::string Line(const std::string& dayColor, const std::string& day, const std::string& scoreColor,
                 const std::string& score) {
    return fmt::format("<color={}>{}</color> <color={}>{}</color>\n", dayColor, day, scoreColor, score);
}

}  // namespace

void DailyScoreTooltip::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
    if (_closeButton) _closeButton->onClick.Connect(this, &DailyScoreTooltip::CloseTooltip);
    if (_backgroundButton) _backgroundButton->onClick.Connect(this, &DailyScoreTooltip::CloseTooltip);
}

void DailyScoreTooltip::Opened(const UIParams& params) {
    UIBase::Opened(params);
    const auto* scores = params.Get<std::vector<HordeDailyScore>>(0);
    // A missing list and an empty one both hide the tooltip at once, so the "no_score_data" text
    // appears only when the display methods are called directly.
    if (!scores || scores->empty()) return CloseTooltip();
    DisplayDailyScores(*scores);
}

void DailyScoreTooltip::DisplayDailyScores(const std::vector<HordeDailyScore>& scores) {
    if (_dailyScoreText) _dailyScoreText->SetText(DailyScoresText(scores));
}

void DailyScoreTooltip::CloseTooltip() {
    if (auto ui = UIManager::Find()) ui->Hide<DailyScoreTooltip>();
}

std::string DailyScoreTooltip::DailyScoresText(const std::vector<HordeDailyScore>& scores) const {
    if (scores.empty()) return LocalizationManager::GetLocalizedText("no_score_data");
    std::string text = fmt::format("<size={}><color={}>{}</color></size>\n", _headerFontSize, _headerColor,
                                   LocalizationManager::GetLocalizedText("daily_score_status"));
    // Days keep the order of the list. Scores of 12500, 0 and -1 give a line with "12,500" in the
    // score colour, a no-record line, and a line wholly in the locked colour.
    for (const HordeDailyScore& day : scores) {
        const std::string label = LocalizationManager::GetLocalizedText(kDayTable, std::to_string(day.day));
        if (day.score == kNoRecord)
            text += Line(_dayLabelColor, label, _noRecordColor,
                         LocalizationManager::GetLocalizedText("score_no_record"));
        else if (day.score == kLocked)
            text += Line(_lockedColor, label, _lockedColor,
                         LocalizationManager::GetLocalizedText("score_locked"));
        else
            text += Line(
                _dayLabelColor, label, _scoreColor,
                LocalizationManager::GetLocalizedText(kScoreTable, engine::Compose("{0:N0}", day.score)));
    }
    return text;
}

}  // namespace cb
