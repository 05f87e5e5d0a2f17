/*
 * Draws the manager's flip board and turns taps into flips. Opened connects to the manager's
 * signals, requests the reward records and starts the poll; from then on progress signals lead to
 * RefreshUI, which redraws everything from the manager's state. A tap goes through OnCardClicked
 * to FlipAsync, where the manager decides the result before any card turns. While _isFlipping is
 * set, redraws and further taps are turned away, so the picture lags behind the manager until
 * FlipAsync redraws at its end. Closing, disabling or destroying the screen cancels the ticker and
 * the poll, but not a flip.
 */
#include "events/half_anniversary/half_anniversary_flip_popup.h"

#include <algorithm>
#include <map>

#include "core/managers/managers.h"
#include "engine/scene/node.h"
#include "engine/tasks/combinators.h"
#include "engine/tasks/dropped_answer.h"
#include "engine/tasks/waits.h"
#include "engine/templates/component_registry.h"
#include "engine/tween/sequence.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "engine/values/composite_format.h"
#include "engine/values/time_span.h"
#include "events/half_anniversary/half_anniversary_manager.h"
#include "events/half_anniversary/half_anniversary_probability.h"
#include "events/half_anniversary/half_anniversary_reward_info.h"
#include "events/half_anniversary/half_anniversary_shop_popup.h"
#include "events/half_anniversary/half_anniversary_skin_select_popup.h"
#include "events/half_anniversary/half_anniversary_ui_utils.h"
#include "events/kit/notice_ticker.h"
#include "player/currency/currency_manager.h"
#include "services/audio/audio_utils.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_text.h"
#include "ui/popups/confirm_popup_ui.h"
#include "ui/popups/reward_claim_popup_ui.h"
#include "ui/popups/toast_manager.h"
#include "ui/widgets/top_currency_box_component.h"

namespace cb {

REGISTER_SCREEN(HalfAnniversaryFlipPopupUI, "_topCurrencyBox", "_rewardNoticeText1", "_rewardNoticeText2",
                "_plusIcon", "_selectedSkinRarityBackground", "_descriptionButton", "_probabilityButton");

namespace {

constexpr const char* kShopNode = "Lobby.HalfAnniversary.CardFlip.Shop";
constexpr float kToastSeconds = 1.5f;

// The ticker's pace is the live events' shared one.
static_assert(HalfAnniversaryFlipPopupUI::NoticeTextMoveDuration == NoticeTicker::kMoveSeconds);
// Neither duration is passed to NoticeTicker::RunAsync, so these checks are what ties the header's
// numbers to the pace in use.
static_assert(HalfAnniversaryFlipPopupUI::NoticeTextInterval == NoticeTicker::kHoldSeconds);

void Toast(const char* key) { ToastManager::ShowToast(key, kToastSeconds, ToastType::Default); }

// A format key's text with its arguments, or `fallback` when the key has no text.
std::string FormatOr(const char* key, const std::vector<std::string>& args, const std::string& fallback) {
    const std::string format = UIText::Get(key);
    // A lookup that gives back nothing or the key itself counts as having no text, so the player
    // sees a plain "1,200" rather than a raw key.
    if (format.empty() || format == key) return fallback;
    return UIText::FormatText(format, args);
}

}  // namespace

HalfAnniversaryFlipPopupUI::HalfAnniversaryFlipPopupUI() = default;
// Defined here because the header only forward-declares the probability source, and the unique_ptr
// needs the full type to delete it.
HalfAnniversaryFlipPopupUI::~HalfAnniversaryFlipPopupUI() = default;

// ---------------------------------------------------------------- opening and closing

void HalfAnniversaryFlipPopupUI::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
    using U = HalfAnniversaryFlipPopupUI;
    // The table holds the addresses of the button fields, so a button left unset in the layout is
    // found by the loop's check and skipped.
    const std::pair<engine::Ref<engine::Button>*, void (U::*)()> bindings[] = {
        {&_skinSelectButton, &U::OnSkinSelectClicked},
        {&_resetButton, &U::OnResetClicked},
        {&_shopButton, &U::OnShopClicked},
        {&_rewardInfoButton, &U::OnRewardInfoClicked},
        {&_descriptionButton, &U::OnDescriptionClicked},
        {&_probabilityButton, &U::OnProbabilityClicked},
        {&_closeButton, &U::OnCloseClicked},
    };
    for (const auto& [button, handler] : bindings)
        if (*button) (*button)->OnClick(this, handler);
    if (_shopButton) HalfAnniversaryUIUtils::InitializeRedDot(_shopButton->GetNode(), kShopNode);
}

void HalfAnniversaryFlipPopupUI::OnDestroy() {
    // Both calls may follow an earlier Closed or OnDisable: disconnecting again and stopping
    // stopped work change nothing.
    Unsubscribe();
    StopTimedWork();
}

void HalfAnniversaryFlipPopupUI::Opened(const UIParams& params) {
    UIBase::Opened(params);
    _manager = Managers::Find<HalfAnniversaryManager>();
    if (!_manager) return;
    // Drops connections from an earlier opening, so a signal does not reach its handler twice.
    Unsubscribe();
    _manager->OnProgressChanged.Connect(this, &HalfAnniversaryFlipPopupUI::RefreshUI);
    // Connected before the list is requested below, since the ticker is started by this signal and
    // not by the request's own completion.
    _manager->OnRewardInfoListUpdated.Connect(this, &HalfAnniversaryFlipPopupUI::StartNoticeTicker);
    if (_topCurrencyBox) _topCurrencyBox->AutoInitializeFromInspector();
    // A card's index in _cards is its slot on the manager's board; taps, RefreshCards and
    // FlipAsync all rely on that.
    for (size_t i = 0; i < _cards.size(); ++i)
        if (_cards[i])
            _cards[i]->Setup(static_cast<int32_t>(i), [this](int32_t slot) { OnCardClicked(slot); });
    RefreshUI();
    _manager->OnRemainingTimeChanged.Connect(this, &HalfAnniversaryFlipPopupUI::UpdateRemainingTime);
    // Fills the text at once instead of leaving it until the next change of the remaining time.
    UpdateRemainingTime(_manager->RemainingTime());
    _manager->GetRewardInfoListAsync().Forget();
    _rewardInfoPollCts.emplace();
    PollLatestRecordAsync(_rewardInfoPollCts->Token()).Forget();
}

// A flip under way runs to its end: the manager has applied it already.
void HalfAnniversaryFlipPopupUI::Closed(const UIParams& params) {
    UIBase::Closed(params);
    Unsubscribe();
    StopTimedWork();
}

void HalfAnniversaryFlipPopupUI::OnDisable() {
    // The progress and list connections stay until Closed or OnDestroy. The clock and the poll
    // come back with the next Opened, not with enabling the node.
    if (_manager) _manager->OnRemainingTimeChanged.DisconnectOwner(this);
    StopTimedWork();
}

void HalfAnniversaryFlipPopupUI::Unsubscribe() {
    if (!_manager) return;
    _manager->OnProgressChanged.DisconnectOwner(this);
    _manager->OnRewardInfoListUpdated.DisconnectOwner(this);
    _manager->OnRemainingTimeChanged.DisconnectOwner(this);
}

void HalfAnniversaryFlipPopupUI::StopTimedWork() {
    StopNoticeTicker();
    // The loop holds a token of this source and ends through it, so the source is cancelled before
    // it is dropped.
    if (_rewardInfoPollCts) _rewardInfoPollCts->Cancel();
    _rewardInfoPollCts.reset();
}

// ---------------------------------------------------------------- what the screen shows

void HalfAnniversaryFlipPopupUI::RefreshUI() {
    // A progress signal during a flip must not redraw: SetOpened would stop the running tween and
    // show the reward early. The three helpers below use _manager unchecked and depend on this
    // test.
    if (!_manager || _isFlipping) return;
    RefreshSkinBox();
    RefreshCostAndBalance();
    RefreshCards();
}

void HalfAnniversaryFlipPopupUI::RefreshSkinBox() {
    const HalfAnniversaryFlipGroupDataData* group = _manager->SelectedGroup();
    if (_plusIcon) _plusIcon->SetActive(!group);
    if (_selectedSkinIcon) {
        // No group and a group without a sprite both end up empty here, and both hide the icon.
        const auto sprite =
            group ? HalfAnniversaryUIUtils::LoadCurrencySprite(group->heroSkinId) : std::optional<Sprite>();
        if (sprite) _selectedSkinIcon->SetSprite(sprite->path);
        _selectedSkinIcon->GetNode()->SetActive(sprite.has_value());
    }
    HalfAnniversaryUIUtils::ApplySkinRarityBackground(_selectedSkinRarityBackground.Get(),
                                                      group ? group->skinRarity : ESkinRarity::Transcend);
    if (_selectedSkinNameText)
        _selectedSkinNameText->SetText(group ? HalfAnniversaryUIUtils::GetCurrencyName(group->heroSkinId)
                                             : "");
    if (_resetRemainText) {
        const std::string left = std::to_string(_manager->SkinResetRemainCount());
        const std::string most = std::to_string(HalfAnniversaryManager::SkinResetMaxCountValue());
        // With 3 changes left of 5 and no text for the key, this shows "3/5".
        _resetRemainText->SetText(FormatOr(SkinResetRemainLocKey, {left, most}, left + "/" + most));
    }
    if (_resetButton) _resetButton->SetInteractable(_manager->CanResetSkinSelection());
}

void HalfAnniversaryFlipPopupUI::RefreshCostAndBalance() {
    const std::string cost = engine::Compose("{0:N0}", _manager->GetCurrentFlipCost());
    if (_costText) _costText->SetText(FormatOr(FlipCostLocKey, {cost}, cost));
    auto wallet = Managers::Find<CurrencyManager>();
    // Without a wallet the balance reads 0; OnCardClicked counts it the same way.
    const int32_t held = wallet ? wallet->GetCurrency(ECurrencyType::AnniversaryCurrency) : 0;
    if (_balanceText) _balanceText->SetText(engine::Compose("{0:N0}", held));
}

// Cards beyond the board, and slots whose row the table no longer has, stay closed.
void HalfAnniversaryFlipPopupUI::RefreshCards() {
    const std::vector<int32_t>& board = _manager->FlipBoard();
    for (size_t i = 0; i < _cards.size(); ++i) {
        if (!_cards[i]) continue;
        // The board holds a table row index for an opened slot and -1 for a closed one. With three
        // cards and a board of {-1, 12}, card 0 is closed, card 1 shows row 12 and card 2, beyond
        // the board, is closed.
        const int32_t rowIndex = i < board.size() ? board[i] : -1;
        const HalfAnniversaryFlipTableDataData* row =
            rowIndex == -1 ? nullptr : _manager->FindFlipRow(rowIndex);
        if (row)
            _cards[i]->SetOpened(_manager->GetResolvedRowCurrency(row), row->amount);
        else
            _cards[i]->SetClosed();
    }
}

// ---------------------------------------------------------------- a tap on a card

void HalfAnniversaryFlipPopupUI::OnCardClicked(int32_t slot) {
    if (!_manager || _isFlipping) return;
    const std::vector<int32_t>& board = _manager->FlipBoard();
    // A slot outside the board counts as closed here, which leaves the decision about it to
    // CanFlip below.
    const int32_t rowIndex = slot >= 0 && slot < static_cast<int32_t>(board.size()) ? board[slot] : -1;
    if (rowIndex != -1) {
        if (const HalfAnniversaryFlipTableDataData* row = _manager->FindFlipRow(rowIndex))
            HalfAnniversaryUIUtils::ShowItemDetail(_manager->GetResolvedRowCurrency(row), row->amount);
        // An opened slot ends here even when its row is not found, so it never reaches the flip.
        return;
    }
    if (!_manager->HasSelectedGroup()) return Toast("luckyroll_select_skinbox_first");
    // The group is tested before this, so that a player without one is told to choose it rather
    // than sent to the shop.
    if (_manager->CanFlip(slot)) return FlipAsync(slot).Forget();
    auto wallet = Managers::Find<CurrencyManager>();
    const int32_t held = wallet ? wallet->GetCurrency(ECurrencyType::AnniversaryCurrency) : 0;
    // CanFlip has refused, and the balance tells why. With a cost of 100, holding 100 means some
    // other reason and the tap is ignored; holding 80 brings the toast and the shop.
    if (held >= _manager->GetCurrentFlipCost()) return;
    Toast("HalfAnniversary_NotEnoughCurrency");
    OnShopClicked();
}

engine::Task<> HalfAnniversaryFlipPopupUI::FlipAsync(int32_t slot) {
    // Set before TryFlip, so that a progress signal raised by the flip itself already finds
    // redraws held off.
    _isFlipping = true;
    engine::Ref<HalfAnniversaryFlipPopupUI> self(this);
    try {
        // The closed cards beside the tapped one, taken before the manager changes the board.
        std::vector<int32_t> closedSlots;
        const std::vector<int32_t>& board = _manager->FlipBoard();
        // Unset cards are left out here, which is why the bonus loop below can use its cards
        // without a check.
        for (size_t i = 0; i < _cards.size() && i < board.size(); ++i)
            if (static_cast<int32_t>(i) != slot && board[i] == -1 && _cards[i])
                closedSlots.push_back(static_cast<int32_t>(i));

        // The result is settled here and the turning only shows it. Without a result nothing
        // turns, and control falls through to the redraw at the end.
        const std::optional<HalfAnniversaryManager::FlipResult> result = _manager->TryFlip(slot);
        if (result) {
            AudioUtils::PlaySFXUnscaled("ButtonClick", 1, 1).Forget();
            // Keyed by currency, so that equal types add up: 100 granted and a bonus of 50 of the
            // same type appear as one entry of 150.
            engine::OrderedMap<ECurrencyType, int32_t> shown;
            shown[result->grantedType] = result->grantedAmount;
            // A slot without a card gives an empty reference; the animation is then skipped and
            // the reward popup still appears.
            engine::Ref<HalfAnniversaryFlipCardComponent> card =
                slot < static_cast<int32_t>(_cards.size()) ? _cards[slot]
                                                           : engine::Ref<HalfAnniversaryFlipCardComponent>();
            if (!result->wasTarget) {
                if (card) co_await card->PlayFlipAsync(result->grantedType, result->grantedAmount, nullptr);
            } else {
                for (const auto& [type, amount] : result->bonusGrants) shown[type] += amount;
                // Collects the flips still running, the tapped card's among them, so that all can
                // be awaited together.
                std::vector<engine::Task<>> turning;
                if (card) {
                    // Waits for the tapped card's reveal, not for its whole flip. With three turns
                    // that comes after five halves, at 0.75 s, while its last half is still to
                    // run.
                    engine::Task<> revealed = engine::AwaitAnswer([&](engine::Answer<> answer) {
                        turning.push_back(
                            card->PlayFlipAsync(result->grantedType, result->grantedAmount, answer));
                    });
                    co_await revealed;
                }
                // The screen may have been destroyed during the wait, and _cards belongs to it.
                if (!self) co_return;
                // Five closed cards and three bonuses turn the first three cards in slot order.
                // Bonuses beyond the closed cards turn none, but the popup lists them, as they
                // were added to the totals above.
                const size_t bonusCards = std::min(closedSlots.size(), result->bonusGrants.size());
                for (size_t k = 0; k < bonusCards; ++k) {
                    const auto& [type, amount] = result->bonusGrants[k];
                    turning.push_back(_cards[closedSlots[k]]->PlayFlipAsync(type, amount, nullptr));
                }
                // The bonus flips start at the reveal and take 0.9 s by default, so the reward
                // popup follows about 1.65 s after the tapped card began to turn.
                co_await engine::WhenAll(std::move(turning));
            }
            if (!self) co_return;
            auto ui = UIManager::Find();
            if (auto* popup = ui ? ui->Show<RewardClaimPopupUI>() : nullptr)
                popup->ShowAlreadyClaimedRewards(
                    shown, UIText::Get(result->wasTarget ? "congratulations" : "reward_obtained"),
                    RewardClaimPopupUI::DefaultDescription(), nullptr);
        }
    } catch (...) {
    }
    // An exception from the block above arrives here as well. The flag must still be cleared, or
    // the screen would refuse every later tap and redraw.
    if (!self) co_return;
    _isFlipping = false;
    // Comes after the flag is cleared, since RefreshUI returns early while it is set. It catches
    // up on changes signalled during the flip.
    RefreshUI();
}

// ---------------------------------------------------------------- the buttons

void HalfAnniversaryFlipPopupUI::OnSkinSelectClicked() {
    AudioUtils::PlayButtonClick(1);
    // Once a group is chosen the button shows that skin's details; the selection popup opens from
    // here only while there is none.
    const HalfAnniversaryFlipGroupDataData* group = _manager ? _manager->SelectedGroup() : nullptr;
    if (group)
        ScreenRegistry::ShowByName("HeroSkinDetailPopup", UIParams{group->heroSkinId});
    else if (auto ui = UIManager::Find())
        ui->Show<HalfAnniversarySkinSelectPopupUI>();
}

void HalfAnniversaryFlipPopupUI::OnResetClicked() {
    AudioUtils::PlayButtonClick(1);
    if (!_manager || !_manager->CanResetSkinSelection()) return;
    ConfirmPopupUI::ShowConfirmPopup(
        UIText::Get(SkinResetConfirmLocKey), UIText::Get("confirm"), UIText::Get("cancel"),
        [self = engine::Ref<HalfAnniversaryFlipPopupUI>(this)] {
            if (self) self->ConfirmSkinReset();
        },
        nullptr);
}

void HalfAnniversaryFlipPopupUI::ConfirmSkinReset() {
    // Asked again because the answer may have changed while the dialog was open. The toast appears
    // only when the reset succeeds; redrawing is left to OnProgressChanged.
    if (_manager && _manager->CanResetSkinSelection() && _manager->ResetSkinSelection())
        Toast("HalfAnniversary_SkinResetDone");
}

// Also called by OnCardClicked when the balance falls short of the cost.
void HalfAnniversaryFlipPopupUI::OnShopClicked() {
    AudioUtils::PlayButtonClick(1);
    if (auto ui = UIManager::Find()) ui->Show<HalfAnniversaryShopPopupUI>();
}

void HalfAnniversaryFlipPopupUI::OnRewardInfoClicked() {
    AudioUtils::PlayButtonClick(1);
    if (auto ui = UIManager::Find()) ui->Show<HalfAnniversaryRewardInfoListPopup>();
}

void HalfAnniversaryFlipPopupUI::OnDescriptionClicked() {
    AudioUtils::PlayButtonClick(1);
    ScreenRegistry::ShowByName(
        "DescriptionPopup", UIParams{UIText::Get(FlipDescTitleLocKey), UIText::Get(FlipDescContentLocKey)});
}

void HalfAnniversaryFlipPopupUI::OnProbabilityClicked() {
    AudioUtils::PlayButtonClick(1);
    if (!_manager) return;
    // The list popup gets a bare pointer, so the source has to stay in this screen's field.
    // Opening the list again replaces it, and the previous pointer is then no longer valid.
    _probabilitySource = std::make_unique<HalfAnniversaryFlipProbabilityDataSource>(_manager.Get());
    ScreenRegistry::ShowByName("GachaProbabilityListPopup",
                               UIParams{static_cast<IGachaProbabilityDataSource*>(_probabilitySource.get())});
}

void HalfAnniversaryFlipPopupUI::OnCloseClicked() {
    AudioUtils::PlayButtonClick(1);
    if (auto ui = UIManager::Find()) ui->Hide<HalfAnniversaryFlipPopupUI>();
}

// ---------------------------------------------------------------- time, ticker and poll

std::string HalfAnniversaryFlipPopupUI::FormatRemaining(engine::TimeSpan remain) {
    // An event already over shows zero instead of negative parts.
    if (remain < engine::TimeSpan::Zero()) remain = engine::TimeSpan::Zero();
    const auto n = [](int value) { return std::to_string(value); };
    // 1 day 2:03:40 gives (1, 2, 3) and drops the seconds, 2:05:09 gives (2, 5, 9), and 42 seconds
    // give (0, 42).
    if (remain.Days() >= 1)
        return UIText::Format("remaining_time_format_full",
                              {n(remain.Days()), n(remain.Hours()), n(remain.Minutes())});
    if (remain.Hours() >= 1)
        return UIText::Format("remaining_time_format_hours",
                              {n(remain.Hours()), n(remain.Minutes()), n(remain.Seconds())});
    return UIText::Format("remaining_time_format_minutes", {n(remain.Minutes()), n(remain.Seconds())});
}

void HalfAnniversaryFlipPopupUI::UpdateRemainingTime(engine::TimeSpan remain) {
    if (_remainingTimeText) _remainingTimeText->SetText(FormatRemaining(remain));
}

void HalfAnniversaryFlipPopupUI::StartNoticeTicker() {
    // A new list can arrive while the ticker runs, and two tickers would move the same two texts.
    // Stopping cancels the old source, so the new run gets one of its own.
    StopNoticeTicker();
    _noticeTextCts.emplace();
    RunNoticeTickerAsync(_noticeTextCts->Token()).Forget();
}

void HalfAnniversaryFlipPopupUI::StopNoticeTicker() {
    // The slide is killed as well as the loop cancelled, so that the texts do not go on moving
    // after the stop.
    if (_noticeTextSequence) _noticeTextSequence->Kill(false);
    _noticeTextSequence = {};
    if (_noticeTextCts) _noticeTextCts->Cancel();
    _noticeTextCts.reset();
}

// The ticker's lines rest at 0 and wait 120 below; the leaving line goes 120 up and waits below.
// The next list the manager fetches starts the ticker anew.
engine::Task<> HalfAnniversaryFlipPopupUI::RunNoticeTickerAsync(engine::CancelToken token) {
    // With no records there is nothing to run; the ticker waits for the next list signal.
    if (!_rewardNoticeText1 || !_rewardNoticeText2 || !_manager || _manager->RewardInfoList.empty())
        co_return;
    engine::Ref<HalfAnniversaryFlipPopupUI> self(this);
    co_await NoticeTicker::RunAsync(
        _rewardNoticeText1, _rewardNoticeText2,
        {_manager->RewardInfoList.begin(), _manager->RewardInfoList.end()},
        {0, -NoticeTextMoveY, NoticeTextMoveY, true},
        [self](engine::Sequence* slide) {
            // Receives the slide's sequence from the ticker and keeps it where StopNoticeTicker
            // can kill it, ending the one kept before.
            if (!self) return;
            if (self->_noticeTextSequence) self->_noticeTextSequence->Kill(false);
            self->_noticeTextSequence = engine::Ref<engine::Sequence>(slide);
        },
        token);
}

engine::Task<> HalfAnniversaryFlipPopupUI::PollLatestRecordAsync(engine::CancelToken token) {
    engine::Ref<HalfAnniversaryFlipPopupUI> self(this);
    while (true) {
        // The wait comes first, as Opened has just requested the full list; the first poll follows
        // 30 s later. A cancelled wait yields false and ends the loop.
        if (!co_await engine::Quietly(engine::RealDelay(RewardInfoPollIntervalSeconds, token))) co_return;
        // The screen can go away during the wait, so self is tested before the member _manager is
        // touched.
        if (!self || !_manager) co_return;
        // A failed request is passed over and the next try comes after another 30 s. As the
        // request is awaited before the next wait begins, two polls of one loop never overlap.
        try {
            co_await _manager->GetLatestRewardInfoAsync();
        } catch (...) {
        }
    }
}

}  // namespace cb
