// The player's horde score of each day of the season, behind the own row's button: a header and
// one line a day, a locked day and a day without a run in colours of their own.
#pragma once
#include <string>
#include <vector>

#include "engine/object/ref.h"
#include "server/services/horde_records.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Button;
class Node;
class UiText;
}  // namespace engine

namespace cb {

class DailyScoreTooltip : public UIBase {
public:
    engine::Ref<engine::Node> _tooltipContainer;
    engine::Ref<engine::UiText> _dailyScoreText;
    engine::Ref<engine::Button> _closeButton;
    engine::Ref<engine::Button> _backgroundButton;
    std::string _headerColor = "#C9FFFC";
    std::string _dayLabelColor = "#FFFFFF";
    std::string _lockedColor = "#666666";
    std::string _noRecordColor = "#888888";
    std::string _scoreColor = "#00FF00";
    int _headerFontSize = 30;
    FIELDS(_tooltipContainer, _dailyScoreText, _closeButton, _backgroundButton, _headerColor, _dayLabelColor,
           _lockedColor, _noRecordColor, _scoreColor, _headerFontSize)

    void Opened(const UIParams& params) override;
    void CloseTooltip();
    void DisplayDailyScores(const std::vector<HordeDailyScore>& scores);

    // The tooltip's text for the scores: a day number and the score with separators when no label
    // tables exist.
    std::string DailyScoresText(const std::vector<HordeDailyScore>& scores) const;

protected:
    void OnCreate() override;
};

}  // namespace cb
