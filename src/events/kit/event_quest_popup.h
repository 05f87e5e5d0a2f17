// The quest popup of a live event: one row a condition (its lowest quest not yet claimed), rows
// ready to claim first, each with its title, progress, the tickets and pass XP it pays and its
// claim button. Each event names its texts, badges and ticket and hands in its quest service.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/managers/managers.h"
#include "engine/math/color.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "engine/templates/template_ref.h"
#include "events/kit/event_quest_list.h"
#include "events/kit/event_quests.h"
#include "player/currency/currency_type.h"

namespace engine {
class Button;
class Node;
class UiText;
}  // namespace engine

namespace cb {

class ItemDisplayComponent;
class RedDotComponent;

struct EventQuestPopupSettings {
    const char* titleKey;
    const char* titleFallback;
    const char* claimedKey;  // the label of a claimed row
    const char* nodeFormat;  // a row's badge, "{0}" the quest id
    const char* parentNode;
    const char* nodeName;
    // The reward popup's line; none: "rewardDescriptionKey", else `rewardDescriptionFallback`.
    const char* rewardDescription = nullptr;
    const char* rewardDescriptionKey = nullptr;
    const char* rewardDescriptionFallback = nullptr;
    // A quest of no requirement asks for one; off, it is ready at once.
    bool requiresAtLeastOne = true;
};

class EventQuestItemUI : public engine::Component {
public:
    // The claim's own word: the cards' "acquired" status read as if the reward were already taken.
    static constexpr const char* Accepable = "event_quest_claim";
    static constexpr const char* NotYet = "nothave";

    engine::Ref<engine::UiText> _titleText, _progressText;
    engine::Ref<ItemDisplayComponent> _rewardItemDisplay, _rewardXPDisplay;
    engine::Ref<engine::Button> _claimButton;
    engine::Ref<engine::Node> _claimedBadge;
    engine::Ref<engine::UiText> _buttonText;
    engine::Color textActive{1, 1, 1, 1};
    engine::Color textInActive{0.40392157f, 0.40392157f, 0.40392157f, 1};
    FIELDS(_titleText, _progressText, _rewardItemDisplay, _rewardXPDisplay, _claimButton, _claimedBadge,
           _buttonText, textActive, textInActive)

    using QuestSource = std::function<EventQuests*()>;
    void Setup(QuestSource quests, const EventQuestPopupSettings& settings, ECurrencyType rewardCurrency,
               const EventQuestRow& data, const std::optional<EventQuestProgress>& progress);
    int32_t QuestId() const { return _questId; }

private:
    void Awake() override;
    void OnDestroy() override;
    void OnClickClaim();
    void RefreshRedDot();

    int32_t _questId = 0;
    QuestSource _quests;
    const EventQuestPopupSettings* _settings = nullptr;
    engine::Ref<RedDotComponent> _redDot;
    int32_t _xpAmount = 0;
    int32_t _rewardAmount = 0;
    ECurrencyType _xpCurrency = ECurrencyType::LuckyRollXP;
    ECurrencyType _rewardCurrency = ECurrencyType::None;
};

class EventQuestPopup : public EventQuestListPopup {
public:
    // 0 ready to claim, 1 under way, 2 claimed.
    static int32_t GetQuestPriority(const std::optional<EventQuestProgress>& progress);

protected:
    // Looks the event's manager up; false without one ready.
    virtual bool FindManager() = 0;
    virtual const EventQuestPopupSettings& Settings() const = 0;
    virtual ECurrencyType RewardCurrency() const = 0;

private:
    bool FindOwner() override { return FindManager(); }
    std::string TitleText() const override;
    engine::Component* SetupRow(engine::Node& node, const ShownQuest& quest) override;
};

// The quest popup of an event whose manager holds the quest service.
template <class Manager>
class EventQuestPopupOf : public EventQuestPopup {
protected:
    bool FindManager() override {
        _manager = Managers::Find<Manager>();
        return _manager && _manager->IsInitialized();
    }
    EventQuests* Quests() const override { return _manager ? _manager->QuestService() : nullptr; }
    Manager* EventOwner() const { return _manager.Get(); }

private:
    engine::Ref<Manager> _manager;
};

}  // namespace cb
