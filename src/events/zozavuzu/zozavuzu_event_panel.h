// The Zozavuzu page of the event hub: the roulette board, the spin button (or, without a ticket,
// the ticket's purchase panel), the skip setting, the odds, the daily free gem and the time left.
// The rules live in ZozavuzuManager.
#pragma once
#include <cstdint>
#include <string>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/signals/signal.h"
#include "engine/tasks/cancel.h"
#include "engine/values/ordered_map.h"
#include "events/schedule/event_panel.h"
#include "events/zozavuzu/zozavuzu_records.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Button;
class Node;
class UiText;
}  // namespace engine

namespace cb {

class CurrencyManager;
class IAPManager;
class ItemDisplayComponent;
class RedDotComponent;
class ZozavuzuManager;
class ZozavuzuRoulettePanel;

// Sells one ticket at the current price step.
class ZozavuzuPurchasePanel : public engine::Component {
public:
    engine::Ref<ItemDisplayComponent> _itemDisplay;
    engine::Ref<engine::Button> _buyButton;
    engine::Ref<engine::UiText> _buyPriceText;
    engine::Ref<engine::Button> _bgCloseButton;
    FIELDS(_itemDisplay, _buyButton, _buyPriceText, _bgCloseButton)

    engine::Signal<> OnPurchaseSuccess;

    void Initialize(ZozavuzuManager* manager, IAPManager* iapManager);
    void Show();
    void Hide();

private:
    void OnDestroy() override;
    void OnBuyClicked();
    engine::Task<> BuyAsync(std::string productId);

    engine::Ref<ZozavuzuManager> _manager;
    engine::Ref<IAPManager> _iapManager;
    bool _buying = false;
};

class ZozavuzuEventPanel : public EventPanelBase {
public:
    static constexpr int32_t kPriority = 110;
    static constexpr const char* kSpinNode = "Lobby.Event.Zozavuzu.Spin";
    static constexpr const char* kDailyGemNode = "Lobby.Event.Zozavuzu.DailyGem";

    engine::Ref<ZozavuzuRoulettePanel> _roulettePanel;
    engine::Ref<ZozavuzuPurchasePanel> _purchasePanel;
    engine::Ref<engine::Button> _spinButton, _skipToggleButton;
    engine::Ref<engine::Node> _skipCheckmark;
    engine::Ref<engine::UiText> _remainingTimeText;
    engine::Ref<engine::Button> _probabilityButton;
    engine::Ref<ItemDisplayComponent> _dailyGemDisplay;
    engine::Ref<engine::Button> _dailyGemButton;
    FIELDS(_roulettePanel, _purchasePanel, _spinButton, _skipToggleButton, _skipCheckmark, _remainingTimeText,
           _probabilityButton, _dailyGemDisplay, _dailyGemButton)

    EEventType EventType() const override { return EEventType::Zozavuzu; }
    int32_t Priority() const override { return kPriority; }
    // Takes the row and wires the page, leaving it hidden.
    engine::Task<> InitializeAsync(EventScheduleRef schedule);
    engine::Task<> ShowAsync() override;
    void Hide() override;

    // The countdown's text for that many seconds left: days, hours and minutes, "00:00:00" at the end.
    static std::string FormatRemaining(int64_t remainingSeconds);

private:
    void OnDestroy() override;
    void OnSpinClicked();
    void OnSkipToggled();
    void OnProbabilityClicked();
    void OnDailyGemClicked();
    void OnSpinCompleted(const ZozavuzuSpinResult& result);
    void OnPurchaseSucceeded();
    void RefreshDailyGem();
    void RefreshSkipCheckmark();
    void RefreshBadges();
    void ShowRewards(const engine::OrderedMap<ECurrencyType, int32_t>& rewards,
                     const ZozavuzuSpinResult* spin);
    void StartCountdown();
    void StopCountdown() { _countdownCts.Cancel(); }
    engine::Task<> RunCountdown(engine::CancelToken token);
    bool UpdateCountdown();

    engine::Ref<ZozavuzuManager> _manager;
    engine::Ref<CurrencyManager> _currencyManager;
    engine::Ref<IAPManager> _iapManager;
    engine::CancelSource _countdownCts;
    engine::Ref<RedDotComponent> _spinRedDot, _dailyGemRedDot;
    bool _isRouletteInitialized = false;
};

// The chances of the season's slots for the player's group, the jackpot among them.
class ZozavuzuInfoPopup : public UIBase {
public:
    engine::Ref<engine::Button> _backgroundButton, _closeButton;
    engine::Ref<engine::Node> _probabilityContentParent, _probabilityItemTemplate;
    FIELDS(_backgroundButton, _closeButton, _probabilityContentParent, _probabilityItemTemplate)

    size_t RowCount() const { return _probabilityItems.size(); }

private:
    void OnCreate() override;
    void Opened(const UIParams& params) override;
    void OnShowWhileOpen(const UIParams& params) override;
    void Closed(const UIParams& params) override;
    void OnDestroy() override;
    void Close();
    void Rebuild();
    void Clear();

    std::vector<engine::Ref<engine::Node>> _probabilityItems;
};

}  // namespace cb
