// A notice across the upper battlefield that tells a rule of the battle where the player first
// meets it: the fight from the middle's (no bunker, enemies from every side, a drag aims) as it
// starts, and the crawlers' (they hurt the bunker) the first time one reaches it. It holds for a
// few seconds of the battle's own time and closes itself, letting every touch through to the field;
// it is out of sight while a card offer stands over the battle.
#pragma once
#include <string>
#include <string_view>

#include "ui/framework/ui_base.h"

namespace engine {
class UiGroup;
class UiText;
}  // namespace engine

namespace cb {

class RulesNoticeUI : public UIBase {
public:
    static constexpr std::string_view kCenterTitle = "center_rules_title", kCenterText = "center_rules_text";
    static constexpr std::string_view kCrawlersTitle = "crawlers_rules_title",
                                      kCrawlersText = "crawlers_rules_text";

    engine::Ref<engine::UiGroup> _face;
    engine::Ref<engine::UiText> _titleText;
    engine::Ref<engine::UiText> _rulesText;
    float holdSeconds = 5;
    FIELDS(_face, _titleText, _rulesText, holdSeconds)

    // Opens the notice with the title and the line of those text keys.
    static void Show(std::string_view titleKey, std::string_view textKey);
    // The crawlers' notice, the first time on this device that a walker's blow lands on the bunker.
    static void ShowCrawlersOnce();

    void Opened(const UIParams& params) override;
    engine::Task<> OpenedAsync(UIParams params) override;

protected:
    void OnCreate() override;

private:
    // A card offer stops the battle's time, and with it the notice: it steps out of the offer's way
    // meanwhile, whose title stands where it does.
    void Update() override;
};

}  // namespace cb
