/*
 * Shows one ranking row with its name, hero, weapon and like count, and lets the player like its
 * owner. Init stores the row through ShowRow and sets the red dot; one overload also sets the like
 * state from the liked ids. A change of the toggle goes through OnLikeToggleChanged to
 * ToggleLikeAsync, which asks the server and then either applies the like or puts the toggle back.
 * _isBusy separates the player's changes from those made in code, and _isLiked holds the last
 * confirmed state to return to. A finished first like is announced as an event, so that the other
 * slots hide their red dots too.
 */
#include "meta/rankings/ui/base_top_rank_slot.h"

#include <fmt/format.h>

#include "core/events/event_manager.h"
#include "core/managers/managers.h"
#include "core/text/localization_manager.h"
#include "engine/animation/animator.h"
#include "engine/log/log.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "meta/rankings/ranking_manager.h"
#include "meta/rankings/ui/ranking_ui_helper.h"
#include "player/currency/currency_manager.h"
#include "server/server_manager.h"
#include "ui/framework/ui_manager.h"
#include "ui/popups/reward_claim_popup_ui.h"
#include "ui/popups/toast_manager.h"

namespace cb {

REGISTER_COMPONENT(BaseTopRankSlot, "_likeCountText", "_likeToggle", "_likeRedDot", "_rankingImage",
                   "_detailButton", "_heroSkinAnim", "_heroSkinWeapon", "_marineDisplay");

namespace {

constexpr float kToastSeconds = 0.1f;
constexpr const char* kLikeFailedKey = "ranking_like_failed";
// A like that could not be sent, or broke on its way, as apart from one the server refused.
constexpr const char* kLikeErrorKey = "ranking_like_error";
constexpr const char* kNoName = "-";

void Toast(const std::string& keyOrText) {
    ToastManager::ShowToast(keyOrText, kToastSeconds, ToastType::Default);
}

}  // namespace

void BaseTopRankSlot::Awake() {
    // The hero display's rig carries the animator when the template binds none.
    if (!_heroSkinAnim && _marineDisplay)
        if (auto* animator = _marineDisplay->GetComponentInChildren<engine::Animator>(true))
            _heroSkinAnim = engine::Ref<engine::Animator>(animator);
    if (_likeToggle) _likeToggle->onValueChanged.Connect(this, &BaseTopRankSlot::OnLikeToggleChanged);
    if (_detailButton) _detailButton->onClick.Connect(this, &BaseTopRankSlot::OpenUserDetailPopup);
    // Paired with the unsubscription in OnDestroy, so the event does not call a slot that is gone.
    EventManager::Subscribe(GameEventType::RankingLikeCompleted, this,
                            &BaseTopRankSlot::OnRankingLikeCompleted);
}

void BaseTopRankSlot::OnDestroy() {
    EventManager::Unsubscribe(GameEventType::RankingLikeCompleted, this,
                              &BaseTopRankSlot::OnRankingLikeCompleted);
}

// The animator forgets its state while disabled: the hero is dressed again a frame after.
void BaseTopRankSlot::OnEnable() {
    // Before the first Init there is no row, so there is nothing to replay.
    if (_rankingItem) ReplayHeroAfterFrameAsync().Forget();
}

engine::Task<> BaseTopRankSlot::ReplayHeroAfterFrameAsync() {
    // The wait is tied to the slot's destruction, so the lines below do not run on a destroyed
    // slot.
    co_await engine::NextFrame(DestroyToken());
    // The slot may have been hidden during the wait, so its state is tested again. The row is read
    // only now, which means that one installed in the meantime is the one played.
    if (GetNode()->ActiveInHierarchy() && _rankingItem)
        RankingUIHelper::PlayHeroSkin(_heroSkinAnim.Get(), _rankingItem->equip_body, false);
}

// The ids decide only the toggle; the red dot follows the claimed flag of the RankingManager.
void BaseTopRankSlot::Init(const RankingItem& item, const std::vector<std::string>& rankingUserIds) {
    if (!ShowRow(item)) return;
    SetInitialLikeStateFromServer(rankingUserIds);
    UpdateLikeRedDot();
}

// Without the liked ids, _isLiked and the toggle's position stay as they were. If there is no
// RankingManager, the red dot is left alone too.
void BaseTopRankSlot::Init(const RankingItem& item) {
    if (!ShowRow(item)) return;
    if (Managers::Find<RankingManager>()) UpdateLikeRedDot();
}

// The row is stored even when it has no gamer id, which is why the like handlers test the id
// again. For such a row only the toggle is locked, and false tells Init to stop.
bool BaseTopRankSlot::ShowRow(const RankingItem& item) {
    _rankingItem = item;
    if (item.gamerId.empty()) {
        if (_likeToggle) _likeToggle->SetInteractable(false);
        return false;
    }
    RankingUIHelper::ShowNickname(_userNameText.Get(), item.nick_name, item.applied_pass_type);
    // A negative count from the server is shown as 0.
    _currentLikeCount = std::max(item.like, 0);
    ShowLikeCount();
    UpdateHeroSkin();
    // A place shown just now wakes its animator at the end of this frame, in its first state.
    ReplayHeroAfterFrameAsync().Forget();
    if (_likeToggle) _likeToggle->SetInteractable(true);
    return true;
}

void BaseTopRankSlot::SetMarineDisplayVisible(bool visible) {
    if (!_marineDisplay) return;
    if (_userNameText) {
        // The stored row supplies the name, so making the display visible before any Init still
        // shows "-".
        if (visible && _rankingItem)
            _userNameText->ShowLiteralText(_rankingItem->nick_name);
        else
            _userNameText->SetText(kNoName);
    }
    _marineDisplay->SetActive(visible);
}

// The liked list can hold blank entries, so empty ids are skipped. With the ids "u7" and "", the
// row of "u7" is liked and the row of "u8" is not.
void BaseTopRankSlot::SetInitialLikeStateFromServer(const std::vector<std::string>& rankingUserIds) {
    bool liked = false;
    if (_rankingItem && !_rankingItem->gamerId.empty())
        for (const std::string& id : rankingUserIds)
            if (!id.empty() && id == _rankingItem->gamerId) liked = true;
    _isLiked = liked;
    SetToggleSilently(liked);
}

// Every change the code makes to the toggle runs busy, so that the handler does not take it for the
// player's and start a second like.
void BaseTopRankSlot::SetToggleSilently(bool on) {
    if (!_likeToggle) return;
    // The earlier value is put back instead of plain false. When a failed like reverts the toggle,
    // the slot is already busy and must stay so until ToggleLikeAsync finishes.
    const bool wasBusy = std::exchange(_isBusy, true);
    _likeToggle->SetIsOn(on, false);
    _isBusy = wasBusy;
}

void BaseTopRankSlot::ShowLikeCount() {
    if (_likeCountText) _likeCountText->SetText(std::to_string(_currentLikeCount));
}

// ---------------------------------------------------------------- a like

void BaseTopRankSlot::OnLikeToggleChanged(bool isOn) {
    // Drops the changes made by SetToggleSilently, and any that arrive while a request is under
    // way.
    if (_isBusy) return;
    if (!_rankingItem || _rankingItem->gamerId.empty()) {
        Toast(LocalizationManager::GetLocalizedText("ranking_data_invalid"));
        RevertToggleUI();
        return;
    }
    // A like cannot be taken back: switching off sets the toggle on again, and no request is sent.
    if (_likeToggle && !isOn) {
        SetToggleSilently(true);
        Toast(LocalizationManager::GetLocalizedText("already_liked_user"));
        return;
    }
    ToggleLikeAsync(isOn).Forget();
}

void BaseTopRankSlot::RevertToggleUI() {
    // _isLiked changes only on Init or on a confirmed like, so this restores the state from before
    // the attempt.
    SetToggleSilently(_isLiked);
    ShowLikeCount();
}

engine::Task<> BaseTopRankSlot::ToggleLikeAsync(bool wantLike) {
    if (!_rankingItem || _rankingItem->gamerId.empty()) co_return;
    auto server = Managers::Find<ServerManager>();
    if (!server) {
        Toast(LocalizationManager::GetLocalizedText(kLikeErrorKey));
        RevertToggleUI();
        co_return;
    }
    // Locked until the reply has been handled, so that a second tap cannot send another like for
    // the same row.
    if (_likeToggle) _likeToggle->SetInteractable(false);
    _isBusy = true;
    try {
        ServerReply<RankingLikeResponse> reply = co_await server->LikeRankingUserAsync(_rankingItem->gamerId);
        // Without a reply there is no code to look up, so the general failure text is shown. A
        // reply counts as success only if it has no error flag and also carries the success code.
        if (!reply) {
            HandleLikeError(std::nullopt, {});
            RevertToggleUI();
        } else if (reply->hasError || reply->code != HTTP_SUCCESS_CODE) {
            HandleLikeError(reply->code, reply->message);
            RevertToggleUI();
        } else {
            ApplyLike(reply->data ? &*reply->data : nullptr);
        }
    } catch (const engine::TaskCanceled&) {
        throw;
    } catch (const std::exception& error) {
        engine::Log::Debug("a like failed: {}", error.what());
        Toast(LocalizationManager::GetLocalizedText(kLikeErrorKey));
        RevertToggleUI();
    }
    // Both success and handled failures come through here; the reverts above have left the flag
    // set, so it is cleared once, at the end.
    _isBusy = false;
    if (_likeToggle) _likeToggle->SetInteractable(true);
}

// A success without data still counts: the state, the count and the toast are updated, and only
// the steps that need the reply's content are skipped. The count is raised locally, from 41 to 42
// for example, without loading the ranking again.
void BaseTopRankSlot::ApplyLike(const RankingLikeResponse* data) {
    _isLiked = true;
    ++_currentLikeCount;
    ShowLikeCount();
    auto rankings = Managers::Find<RankingManager>();
    const std::vector<std::string>* liked =
        data && data->userDataObject ? &data->userDataObject->daily_ranking_like_gamer_id : nullptr;
    // The list is passed as a copy, so the pointer still sees the reply's own entries when the
    // size is tested below.
    if (liked && rankings) rankings->SetUserInfo(*liked);
    if (data && data->claimedBonusReward) ClaimFirstLikeBonusReward();
    // The day's first like: the reply's list holds this one alone.
    if (liked && liked->size() == 1) {
        EventManager::Dispatch(GameEventType::RankingLikeCompleted);
        // The event reaches the slots that exist now; the flag is for a later Init, whose
        // UpdateLikeRedDot would otherwise show the dot again.
        if (rankings) rankings->SetClaimedDailyLikeReward(true);
    }
    if (_likeRedDot) _likeRedDot->SetActive(false);
    Toast(LocalizationManager::GetLocalizedText("toast_like"));
}

// Code 409 looks up "server_error_409". An empty text, or the key itself coming back, counts as no
// translation and leads on to the general failure text. When a translation is found, the method
// returns before the server's message is logged.
void BaseTopRankSlot::HandleLikeError(std::optional<int32_t> code, const std::string& message) {
    if (code) {
        const std::string key = fmt::format("server_error_{}", *code);
        const std::string text = LocalizationManager::GetLocalizedText("LocalizationTables", key);
        if (!text.empty() && text != key) return Toast(text);
    }
    // The server's own words are for the log: the player reads the failure in their language.
    if (!message.empty()) engine::Log::Info("a like did not go through: {}", message);
    Toast(LocalizationManager::GetLocalizedText(kLikeFailedKey));
}

// Both managers are looked up before the wallet is touched, so nothing is credited if the popup
// could not be asked for. The popup follows only a successful credit and merely displays it;
// should it fail to open, the reward remains in the wallet.
void BaseTopRankSlot::ClaimFirstLikeBonusReward() {
    auto wallet = Managers::Find<CurrencyManager>();
    auto ui = UIManager::Find();
    if (!wallet || !ui) return;
    if (!wallet->ModifyCurrency(FIRST_LIKE_REWARD_TYPE, FIRST_LIKE_REWARD_AMOUNT, false, true)) return;
    RewardClaimPopupUI::Rewards rewards;
    rewards.InsertOrAssign(FIRST_LIKE_REWARD_TYPE, FIRST_LIKE_REWARD_AMOUNT);
    if (auto* popup = ui->Show<RewardClaimPopupUI>())
        popup->ShowAlreadyClaimedRewards(rewards, LocalizationManager::GetLocalizedText("reward_received"),
                                         RewardClaimPopupUI::DefaultDescription(), nullptr);
}

// ---------------------------------------------------------------- the rest of the place

void BaseTopRankSlot::UpdateHeroSkin() {
    if (!_rankingItem) return;
    RankingUIHelper::PlayHeroSkin(_heroSkinAnim.Get(), _rankingItem->equip_body, false);
    // If no sprite is found for the weapon id, the image keeps the one it had.
    if (_heroSkinWeapon)
        if (auto weapon = RankingUIHelper::WeaponSkinSprite(_rankingItem->equip_weapon))
            _heroSkinWeapon->SetSprite(weapon->path);
}

void BaseTopRankSlot::UpdateLikeRedDot() {
    if (!_likeRedDot) return;
    auto rankings = Managers::Find<RankingManager>();
    // The dot means that the day's first like is still open; without a RankingManager it is
    // hidden.
    _likeRedDot->SetActive(rankings && !rankings->GetClaimedDailyLikeReward());
}

void BaseTopRankSlot::OnRankingLikeCompleted() {
    // Hides the dot without reading the claimed flag, so it does not matter that ApplyLike sets
    // the flag only after dispatching the event.
    if (_likeRedDot) _likeRedDot->SetActive(false);
}

void BaseTopRankSlot::OpenUserDetailPopup() {
    if (_rankingItem) RankingUIHelper::OpenUserDetailPopup(*_rankingItem);
}

}  // namespace cb
