// The lucky dungeon's achievements, shown as quests: a row for each of the five ladders with its
// next step (or, once all are claimed, its last one), its progress and its claim.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "player/currency/currency_type.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Button;
class Node;
class ScrollView;
class Slider;
class UiText;
}  // namespace engine

namespace cb {

class CurrencyManager;
class ItemDisplayComponent;
class LuckyDungeonManager;
class RedDotComponent;
class TopCurrencyBoxComponent;
class UIManager;
struct LuckyDungeonAchievementDataData;
// The fixed underlying type makes this declaration a complete type, so the enum can be held by
// value and stored in CONDITIONS without including its full definition. The type here must match
// the one in that definition.
enum class EDailyQuestCondition : int32_t;

// One ladder's row.
class LuckyDungeonQuestItemUI : public engine::Component {
public:
    static constexpr ECurrencyType REWARD_TYPE = ECurrencyType::LuckySweepTicket;
    static constexpr int32_t ELITE_STAGE_ID_BASE = 3000;
    using ClaimCallback = std::function<void(EDailyQuestCondition)>;

    engine::Ref<engine::UiText> _conditionText, _progressText;
    engine::Ref<engine::Slider> _progressSlider;
    engine::Ref<ItemDisplayComponent> _rewardItem;
    engine::Ref<engine::Button> _claimButton;
    engine::Ref<engine::Node> _claimedOverlay, _claimButtonDim;
    engine::Ref<RedDotComponent> _claimRedDot;
    FIELDS(_conditionText, _progressText, _progressSlider, _rewardItem, _claimButton, _claimedOverlay,
           _claimButtonDim, _claimRedDot)

    void Setup(EDailyQuestCondition condition, const LuckyDungeonAchievementDataData& step, int64_t counter,
               bool claimable, bool completed, ClaimCallback onClaim);
    // The ladder's display key and the base its targets count from; an empty key for no ladder.
    static std::pair<std::string_view, int32_t> DisplayOf(EDailyQuestCondition condition);

private:
    void Awake() override;
    void OnDestroy() override;
    void OnClaim();

    // OnClaim takes no argument, so whatever a press needs has to be kept in the row between Setup
    // and the press. These three members are not in FIELDS. Before Setup the condition is the
    // enum's zero value, which need not be one of the five ladders.
    EDailyQuestCondition _condition{};
    bool _claimable = false;
    // Empty until one is given. Calling an empty std::function throws std::bad_function_call, so
    // it has to be tested or set before use.
    ClaimCallback _onClaim;
};

class LuckyDungeonQuestPopup : public UIBase {
public:
    static constexpr std::string_view KEY_TITLE = "lucky_dungeon_quest_title";
    static constexpr std::string_view KEY_REWARD_TITLE = "reward_obtained";
    // Only declared here, with the values in a single definition elsewhere. The size is part of
    // the type, so another ladder means changing the 5 here as well as that definition.
    static const std::array<EDailyQuestCondition, 5> CONDITIONS;

    engine::Ref<engine::Node> _contentRoot;
    engine::Ref<engine::ScrollView> _scrollRect;
    engine::Ref<LuckyDungeonQuestItemUI> _itemTemplate;
    engine::Ref<engine::UiText> _titleText;
    engine::Ref<engine::Button> _closeButton, _backgroundButton;
    engine::Ref<TopCurrencyBoxComponent> _topCurrencyBox;
    FIELDS(_contentRoot, _scrollRect, _itemTemplate, _titleText, _closeButton, _backgroundButton,
           _topCurrencyBox)

    const std::vector<engine::Ref<LuckyDungeonQuestItemUI>>& Items() const { return _items; }

private:
    void OnCreate() override;
    void Opened(const UIParams& params) override;
    void Closed(const UIParams& params) override;
    void OnDestroy() override;

    void BuildList();
    void ClearItems();
    // Takes the ladder rather than the row, the same argument a ClaimCallback carries, so handling
    // a claim does not depend on the row that raised it still existing.
    void OnClaim(EDailyQuestCondition condition);
    void OnClose();

    engine::Ref<LuckyDungeonManager> _luckyDungeonManager;
    engine::Ref<UIManager> _uiManager;
    engine::Ref<CurrencyManager> _currencyManager;
    // Items() hands out this very vector by reference. A caller sees later changes through it, but
    // iterators into it do not survive the list being cleared or growing.
    std::vector<engine::Ref<LuckyDungeonQuestItemUI>> _items;
};

}  // namespace cb
