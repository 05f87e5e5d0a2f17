// The bunker's lobby screen: buying bunker levels (quick taps gather into one batch that is saved
// once, with the totals counting up), the learned skills, and a second tab with the bunker skins.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/color.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/tasks/cancel.h"
#include "engine/tasks/task.h"
#include "engine/values/enum_names.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Button;
class Node;
class Tween;
class UiText;
}  // namespace engine

namespace cb {

class BunkerSkillItemUI;
class BunkerSkillManager;
class BunkerSkinDetailPanel;
class BunkerUpgradeManager;
class CostUIComponent;
class CurrencyManager;
class RedDotComponent;
class TopCurrencyBoxComponent;
// The fixed underlying type lets this header pass the enum by value without its full definition;
// it must match the type in that definition or the code will not compile.
enum class EBunkerSkillType : int32_t;

CB_ENUM(EBunkerTab, int32_t, Upgrade = 0, Skin = 1)

class BunkerUpgradeUI : public UIBase {
public:
    engine::Ref<engine::Button> _upgradeTabButton, _skinTabButton;
    engine::Ref<engine::Node> _upgradePanel;
    engine::Ref<BunkerSkinDetailPanel> _skinPanel;
    // Both tints are opaque, so the tabs differ in brightness and not in transparency: the
    // inactive one has half of each color channel.
    engine::Color _activeTabColor{1, 1, 1, 1};
    engine::Color _inactiveTabColor{0.5f, 0.5f, 0.5f, 1};
    engine::Ref<engine::UiText> _currentLevelText, _totalHealthIncreaseText, _totalDamageReductionText;
    engine::Ref<engine::Button> _upgradeButton;
    engine::Ref<RedDotComponent> _upgradeButtonRedDot;
    engine::Ref<CostUIComponent> _costUIComponent;
    engine::Ref<engine::Node> _nextHealthIncreaseGroup, _nextDamageReductionGroup;
    // The row that holds both groups under its "Next level" caption.
    engine::Ref<engine::Node> _nextLevelRow;
    engine::Ref<engine::UiText> _nextHealthIncreaseText, _nextDamageReductionText, _skillHealthBonusText;
    engine::Ref<engine::Node> _skillContainerParent, _skillItemTemplate;
    engine::Ref<TopCurrencyBoxComponent> _topCurrencyBox;
    engine::Ref<engine::Button> _closeButton, _statsButton;
    // Lists each public member above and none of the private run state below. A member added above
    // needs its entry here as well.
    FIELDS(_upgradeTabButton, _skinTabButton, _upgradePanel, _skinPanel, _activeTabColor, _inactiveTabColor,
           _currentLevelText, _totalHealthIncreaseText, _totalDamageReductionText, _upgradeButton,
           _upgradeButtonRedDot, _costUIComponent, _nextHealthIncreaseGroup, _nextDamageReductionGroup,
           _nextLevelRow, _nextHealthIncreaseText, _nextDamageReductionText, _skillHealthBonusText,
           _skillContainerParent, _skillItemTemplate, _topCurrencyBox, _closeButton, _statsButton)

    void Opened(const UIParams& params) override;
    void Closed(const UIParams& params) override;
    void RefreshUI();
    void SwitchTab(EBunkerTab tab);
    void SetUpgradeButtonState(bool interactable, const std::string& buttonText);
    void OnUpgradeButtonClicked();
    void OnCloseButtonClicked();
    void OnStatsButtonClicked();
    void OnSkillItemClicked(EBunkerSkillType skill);

    EBunkerTab CurrentTab() const { return _currentTab; }
    bool IsProcessingUpgrades() const { return _isProcessingUpgrades; }

private:
    // One text that counts toward a value.
    struct CountAnimationState {
        engine::Ref<engine::Tween> Tween;
        float CurrentValue = 0;
        int32_t LastInt = 0;
        float Duration = 0;
    };

    // These overrides are private here, yet virtual calls through UIBase still reach them.
    void OnCreate() override;
    void OnDisable() override;
    void OnDestroy() override;
    void BeginClose();
    void RebuildSkillRows();
    void SetupBadges();
    void RefreshUpgradePanel();
    void RefreshNextEffects();
    void RefreshSkillSection();
    engine::Task<> ProcessUpgradeQueueAsync();
    // One batch: the pending taps' purchases, then one save and its commit or rollback; false
    // when it was rolled back.
    engine::Task<bool> RunUpgradeBatchAsync();
    // Makes one purchase of a batch. The batch saves once after its purchases, so a purchase
    // inside it must not save by itself.
    engine::Task<bool> ProcessUpgradeAsync(bool suppressSave);
    // Takes both ends of two counts, so the old totals have to be read before the purchases change
    // them.
    engine::Task<> PlaySuccessAnimationAsync(int32_t oldAttack, int32_t newAttack, int32_t oldCritical,
                                             int32_t newCritical, engine::CancelToken token);
    // The text and the token are taken by value because a coroutine keeps its own copies across
    // suspensions, while a reference could outlive the caller's variable.
    engine::Task<> AnimateCountAsync(engine::Ref<engine::UiText> text, int32_t from, int32_t to,
                                     engine::CancelToken token, bool isPercent);
    // Writes a count into its text, with its suffix.
    struct CountWriter {
        // Holding a Ref and its own copy of the suffix, the writer can be handed on and called
        // after the function that built it has returned.
        engine::Ref<engine::UiText> text;
        std::string suffix;
        void operator()(int32_t value) const;
    };
    // Takes the target but no starting value. The text's address serves as the key of its count
    // state, so one text has at most one entry.
    engine::Tween* StartCountTween(engine::UiText* key, int32_t to, float duration, CountWriter write);
    void StopCountAnimations();
    // The fallback covers a text that has no integer to report; being const, the lookup leaves the
    // running counts as they are.
    int32_t ShownInteger(engine::UiText* text, int32_t fallback) const;
    void ColorTab(engine::Button* button, bool active);

    engine::Ref<BunkerUpgradeManager> _upgradeManager;
    engine::Ref<CurrencyManager> _currencyManager;
    engine::Ref<BunkerSkillManager> _skillManager;
    EBunkerTab _currentTab = EBunkerTab::Upgrade;
    bool _isClosing = false;
    // Taps that are waiting for a batch to turn them into purchases.
    int32_t _pendingUpgradeRequests = 0;
    bool _isProcessingUpgrades = false;
    std::shared_ptr<engine::CancelSource> _closeCts;
    // The keys are plain addresses and keep no text alive, so an entry must not be used to reach a
    // text that may already be gone. Each entry does hold a Ref to its tween.
    std::map<engine::UiText*, CountAnimationState> _countAnimations;
    std::vector<engine::Ref<BunkerSkillItemUI>> _skillItemUIs;
};

}  // namespace cb
