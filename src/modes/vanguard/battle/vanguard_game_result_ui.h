// The duel's result: victory or defeat, the round score, the rewards granted, both players' cards
// and each round's damage with each side's best three units. Leaving it shows the tier change and
// commits the settlement, then goes back to the duel lobby. The game stands still while it is open.
#pragma once
#include <string>
#include <vector>

#include "engine/math/color.h"
#include "engine/object/fresh.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "engine/tasks/cancel.h"
#include "engine/templates/template_ref.h"
#include "modes/vanguard/battle/vanguard_result_data.h"
#include "ui/framework/ui_base.h"

namespace engine {
// Forward declarations are enough here because the classes below hold these types through
// engine::Ref. Code that calls into a button, image or text has to include its full header.
class Button;
class Node;
class UiGroup;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

class VanguardResultFormat {
public:
    // 999, 1k, 1.23k, 2.5m, 1b: at most two decimals, the sign kept.
    static std::string ToShort(double value);
};

// One unit's line in a round's damage list. Bind takes the whole damage entry, while LoadIcon
// needs just the unit type, so the picture can be handled apart from the texts.
class VanguardUnitDmgRow : public engine::Component {
public:
    engine::Ref<engine::UiImage> _icon;
    engine::Ref<engine::UiText> _levelText, _dmgText;
    FIELDS(_icon, _levelText, _dmgText)

    void Bind(const VanguardTurretDmgEntry& entry);
    void LoadIcon(EUnitType unitType);
};

// One round's block. It keeps a separate row list for either side, so the player's units and the
// opponent's can differ in number without shifting each other.
class VanguardRoundStatBlock : public engine::Component {
public:
    engine::Ref<engine::UiText> _roundText, _resultTagText, _selfTotalDmgText, _opponentTotalDmgText;
    std::vector<engine::Ref<VanguardUnitDmgRow>> _selfUnitRows, _opponentUnitRows;
    FIELDS(_roundText, _resultTagText, _selfTotalDmgText, _opponentTotalDmgText, _selfUnitRows,
           _opponentUnitRows)

    void Bind(const VanguardResultRoundData& round);
    // Static, with the rows handed in, so the same code can serve both sides. It has no access to
    // the block's other fields.
    static void BindRows(const std::vector<engine::Ref<VanguardUnitDmgRow>>& rows,
                         const std::vector<VanguardTurretDmgEntry>* entries);
};

class VanguardResultPlayerInfo : public engine::Component {
public:
    engine::Ref<engine::UiImage> _profileIcon, _profileFrame, _tierBadge;
    engine::Ref<engine::UiText> _nameText, _attackText, _chipCountText, _divisionText, _tierNameText,
        _medalCountText;
    engine::Ref<engine::Button> _cornerIcon;
    FIELDS(_profileIcon, _profileFrame, _tierBadge, _nameText, _attackText, _chipCountText, _divisionText,
           _tierNameText, _medalCountText, _cornerIcon)

    void Bind(const VanguardPlayerSummary* summary, bool isSelf);

private:
    void OnCornerClicked();

    // State of the running card, left out of FIELDS above because it does not belong to the
    // layout. The chips sit in the card's own vector, so a later click does not depend on the
    // summary pointer given to Bind.
    bool _isSelf = false;
    std::vector<Chip> _chips;
    uint64_t _cornerHook = 0;
};

class VanguardGameResultUI : public UIBase {
public:
    // Compile-time pacing values, not listed in FIELDS. To change them means a rebuild, unlike
    // _animationDuration, which is listed there.
    static constexpr float SequentialItemInterval = 0.1f;
    static constexpr float SequentialBlockInterval = 0.075f;
    static constexpr float OverlayWaitDuration = 0.3f;

    engine::Ref<engine::Node> _resultPanel;
    engine::Ref<engine::UiGroup> _backgroundCanvasGroup, _resultPanelCanvasGroup;
    engine::Ref<engine::Node> _successOverlay, _failureOverlay;
    engine::Ref<engine::UiText> _resultTitleText, _scoreText, _extraRewardText;
    engine::Ref<engine::Button> _cardInfoButton, _backButton;
    engine::Ref<engine::Node> _clearRewardsBox, _failedRewardsBox, _itemScrollContent, _roundScrollContent;
    engine::TemplateRef _itemTemplate;
    engine::TemplateRef _roundBlockTemplate;
    engine::Ref<VanguardResultPlayerInfo> _selfPlayerInfo, _opponentPlayerInfo;
    float _animationDuration = 0.25f;
    // The title's colour on a win and on a loss, set in the layout beside the two emblems.
    engine::Color _victoryTitleColor{1, 1, 1, 1}, _defeatTitleColor{1, 1, 1, 1};
    FIELDS(_resultPanel, _backgroundCanvasGroup, _resultPanelCanvasGroup, _successOverlay, _failureOverlay,
           _resultTitleText, _scoreText, _extraRewardText, _cardInfoButton, _backButton, _clearRewardsBox,
           _failedRewardsBox, _itemScrollContent, _roundScrollContent, _itemTemplate, _roundBlockTemplate,
           _selfPlayerInfo, _opponentPlayerInfo, _animationDuration, _victoryTitleColor, _defeatTitleColor)

    const VanguardGameResultData* Data() const { return _hasData ? &_data : nullptr; }
    size_t RewardItemCount() const { return _rewardItems.size(); }
    size_t RoundBlockCount() const { return _roundBlocks.size(); }

private:
    // These overrides are private, so other code reaches them through UIBase's virtual calls and
    // not on this class directly.
    void OnCreate() override;
    void Opened(const UIParams& params) override;
    void Closed(const UIParams& params) override;
    void FillHeader();
    void FillRewards();
    void FillRounds();
    void ShowResultAnimation();
    engine::Task<> RunShowAsync(engine::CancelToken token);
    // The list and the token are taken by value, so the coroutine's frame owns its copies.
    // References could dangle after the first wait, and a change to _rewardItems or _roundBlocks
    // does not disturb a list already being shown.
    engine::Task<> ShowSequentiallyAsync(std::vector<engine::Ref<engine::Node>> views, float interval,
                                         engine::CancelToken token);
    void OnClickBack();
    engine::Task<> OnClickBackAsync();
    void OnClickCardInfo();
    void DestroyViews();

    VanguardGameResultData _data;
    // Tells a filled _data from a default one. While it is false, Data() returns null, so callers
    // must check. The pointer leads into this object and must not outlive the screen.
    bool _hasData = false;
    std::vector<engine::Ref<engine::Node>> _rewardItems;
    std::vector<engine::Ref<engine::Node>> _roundBlocks;
    engine::Fresh<engine::CancelSource> _showCts;
};

}  // namespace cb
