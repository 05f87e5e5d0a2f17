/*
 * Fills the lobby header from the player, currency, stamina and membership managers and repaints
 * it when they change. Start wires the events, paints everything once and connects the buttons;
 * after that, most event handlers lead back to InitializeDisplay, which reads the current values
 * again instead of trusting the event's payload. The second currency slot is separate: it shows
 * whichever currency _currentGemSlotCurrency names and reads its amount from the wallet. Widgets
 * and managers are checked before use, so a layout without some of them still works for the rest.
 */
#include "lobby/player_info_hud.h"

#include "core/assets/resource_utility.h"
#include "core/events/event_manager.h"
#include "core/events/event_payloads.h"
#include "core/events/event_wiring.h"
#include "core/managers/managers.h"
#include "core/text/text_utility.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "engine/values/composite_format.h"
#include "meta/quests/content_unlock_manager.h"
#include "meta/stamina/screens/stamina_purchase_popup_ui.h"
#include "meta/stamina/stamina_manager.h"
#include "player/currency/currency_manager.h"
#include "player/profile/player_data_manager.h"
#include "player/tables/currency_tables.h"
#include "shop/membership/membership_manager.h"
#include "ui/badges/red_dot_component.h"
#include "ui/framework/screen_registry.h"

namespace cb {

REGISTER_COMPONENT(PlayerInfoHUD, "_playerLevelText", "_expProgressSlider", "_goldText", "_gemText",
                   "_gemIcon", "_staminaText", "_staminaTimerText", "_staminaPurchaseButton",
                   "_settingsButton", "_profileButton", "_gemPlusButton", "_profileIconImage",
                   "_profileFrameImage", "_nicknameText");

namespace {

constexpr int32_t kMillion = 1'000'000;
constexpr int32_t kThousandsFrom = 10'000;
constexpr float kLevelPulseScale = 1.2f, kLevelPulseUp = 0.2f, kLevelPulseDown = 0.3f;
constexpr float kAmountPulseScale = 1.1f, kAmountPulseUp = 0.1f, kAmountPulseDown = 0.2f;
// Moves the profile button's dot 30 along x and -10 along y from its default place; the settings
// button's dot keeps the default.
const engine::Vec2 kProfileRedDotOffset{30, -10};

// Appends two steps that run one after the other: grow to the given scale, then return to exactly
// 1. The end scale is fixed, so a text that normally rests at another scale would not get it back.
// The sequence is made for the owner component, not for the text.
void Pulse(engine::Component* owner, engine::UiText* text, float scale, float up, float down, bool bounce) {
    engine::Node* node = text->GetNode();
    engine::Sequence* pulse = engine::Tweens::MakeSequence(owner);
    pulse->Append(engine::Tweens::ScaleTo(node, {scale, scale}, up));
    engine::Tween* back = engine::Tweens::ScaleTo(node, {1, 1}, down);
    if (bounce) back->SetEase(engine::Ease::OutBounce);
    pulse->Append(back);
}

}  // namespace

// The million test must come first, since such amounts also pass the 10,000 test. For example
// 9,999 stays "9999", 12,345 becomes "12.3K" and 2,500,000 becomes "2.5M". Negative amounts fail
// both tests and are written in full.
std::string PlayerInfoHUD::FormatCurrency(int32_t amount) {
    // The divisions are done in floats, as the amounts have always been shown.
    if (amount >= kMillion) return engine::Compose("{0:F1}M", static_cast<float>(amount) / 1'000'000.0f);
    if (amount >= kThousandsFrom) return engine::Compose("{0:F1}K", static_cast<float>(amount) / 1'000.0f);
    return std::to_string(amount);
}

// 125 seconds give 125 / 60 = 2 and 125 % 60 = 5, so "02:05"; 6,000 seconds give "100:00", because
// D2 sets a minimum width and not a limit.
std::string PlayerInfoHUD::FormatTime(int32_t totalSeconds) {
    return engine::Compose("{0:D2}:{1:D2}", totalSeconds / 60, totalSeconds % 60);
}

void PlayerInfoHUD::Start() {
    WireEvents(true);

    // The events only report changes, so the first values have to be fetched here.
    InitializeDisplay();
    UpdateProfileIconAsync().Forget();
    UpdateProfileFrameAsync().Forget();
    UpdateNickname();

    if (_staminaPurchaseButton)
        _staminaPurchaseButton->OnClick(this, &PlayerInfoHUD::OnStaminaPurchaseClicked);
    if (_settingsButton) _settingsButton->OnClick(this, &PlayerInfoHUD::OnSettingsClicked);
    if (_profileButton) _profileButton->OnClick(this, &PlayerInfoHUD::OnProfileClicked);
    if (_gemPlusButton) _gemPlusButton->OnClick(this, &PlayerInfoHUD::OnGemPlusClicked);

    SubscribeStaminaTimer();

    if (_settingsButton) AttachRedDot(*_settingsButton)->SetNodeID(std::string(kSettingsRedDot));
    if (_profileButton) {
        // The position is set before the node id, so the offset is already in place when SetNodeID
        // may register the dot.
        RedDotComponent* dot = AttachRedDot(*_profileButton);
        dot->SetCustomPosition(kProfileRedDotOffset);
        dot->SetNodeID(std::string(kProfileRedDot));
    }
}

// Connects to the stamina manager's own signals, which are not part of the event bus and so not of
// WireEvents. This is tried once, from Start: without a stamina manager at that moment the
// countdown stays unconnected.
void PlayerInfoHUD::SubscribeStaminaTimer() {
    auto stamina = Managers::Find<StaminaManager>();
    if (!stamina) return;
    stamina->OnStaminaRecoveryCountdownChanged.Connect(this, &PlayerInfoHUD::UpdateStaminaTimer);
    stamina->OnStaminaRecovered.Connect(this, &PlayerInfoHUD::OnStaminaRecovered);
    // Shows the present countdown at once instead of waiting for the next change to be signalled.
    UpdateStaminaTimer(stamina->GetTimeToNextStaminaRecovery());
}

// Reuses a dot already found on the button or below it, so a layout that brings its own dot does
// not get a second one.
RedDotComponent* PlayerInfoHUD::AttachRedDot(engine::Button& button) {
    engine::Node* node = button.GetNode();
    if (auto* dot = node->GetComponentInChildren<RedDotComponent>(true)) return dot;
    return node->AddComponent<RedDotComponent>();
}

void PlayerInfoHUD::OnDestroy() {
    WireEvents(false);
    // The stamina service's callbacks end with this component, their owner.
}

// Start and OnDestroy both go through this one list, which keeps every subscription paired with
// its removal. An event added here is handled in both directions.
void PlayerInfoHUD::WireEvents(bool subscribe) {
    WireEvent<PlayerLevelChangedData>(subscribe, GameEventType::PlayerLevelChanged, this,
                                      &PlayerInfoHUD::OnPlayerLevelChanged);
    WireEvent<PlayerExpChangedData>(subscribe, GameEventType::PlayerExpChanged, this,
                                    &PlayerInfoHUD::OnPlayerExpChanged);
    WireEvent<CurrencyChangedEventData>(subscribe, GameEventType::CurrencyChanged, this,
                                        &PlayerInfoHUD::OnCurrencyChanged);
    WireEvent<ProfileChangedEventData>(subscribe, GameEventType::ProfileChanged, this,
                                       &PlayerInfoHUD::OnProfileChanged);
    // Both membership events repaint the nickname, because its colour depends on the applied pass
    // type.
    WireEvent(subscribe, GameEventType::MembershipActivated, this, &PlayerInfoHUD::OnMembershipChanged);
    WireEvent(subscribe, GameEventType::MembershipExpired, this, &PlayerInfoHUD::OnMembershipChanged);
}

void PlayerInfoHUD::OnPlayerLevelChanged(const PlayerLevelChangedData& data) {
    PlayLevelUpAnimationAsync(data.NewLevel);
    InitializeDisplay();
}

void PlayerInfoHUD::OnPlayerExpChanged(const PlayerExpChangedData&) { InitializeDisplay(); }

void PlayerInfoHUD::OnCurrencyChanged(const CurrencyChangedEventData& data) {
    switch (data.CurrencyType) {
        case ECurrencyType::Gold:
            PlayCurrencyAnimationAsync(true, data.ChangeAmount);
            InitializeDisplay();
            break;
        case ECurrencyType::Gem:
        case ECurrencyType::MarineKit:
            // Pulses only when the changed currency is the one on show; otherwise a marine kit
            // reward would animate the gem amount. The display is refreshed in either case.
            if (data.CurrencyType == _currentGemSlotCurrency)
                PlayCurrencyAnimationAsync(false, data.ChangeAmount);
            InitializeDisplay();
            break;
        case ECurrencyType::Stamina:
            InitializeDisplay();
            break;
        // Other currencies have no place in the header, so their changes need no repaint.
        default:
            break;
    }
}

void PlayerInfoHUD::OnProfileChanged(const ProfileChangedEventData& data) {
    if (data.IconChanged) UpdateProfileIconAsync().Forget();
    if (data.FrameChanged) UpdateProfileFrameAsync().Forget();
    if (data.NicknameChanged) UpdateNickname();
}

// The 0 fills the gem parameter, which UpdatePlayerInfo ignores because the slot reads its own
// amount from the wallet. Without a player manager the header keeps what it shows.
void PlayerInfoHUD::InitializeDisplay() {
    auto player = Managers::Find<PlayerDataManager>();
    if (!player) return;
    UpdatePlayerInfo(player->CurrentLevel, player->CurrentExp, player->RequiredExpForNextLevel,
                     player->Gold(), 0, player->Stamina(), player->MaxStamina());
}

void PlayerInfoHUD::UpdatePlayerInfo(int32_t level, int32_t currentExp, int32_t requiredExp, int32_t gold,
                                     int32_t, int32_t stamina, int32_t maxStamina) {
    if (_playerLevelText) _playerLevelText->SetText(std::to_string(level));
    // A requirement below 1 gives an empty bar and avoids dividing by zero. Otherwise 50 of 200
    // EXP fills 0.25 of it; the casts keep the integer division from cutting that to 0.
    if (_expProgressSlider)
        _expProgressSlider->fillAmount =
            requiredExp < 1 ? 0.0f : static_cast<float>(currentExp) / static_cast<float>(requiredExp);
    if (_goldText) _goldText->SetText(FormatCurrency(gold));
    UpdateGemSlot();
    // Only the current stamina is shortened; the maximum is written in full, so 12,000 of 60 reads
    // "12.0K/60".
    if (_staminaText) _staminaText->SetText(engine::Compose("{0}/{1}", FormatCurrency(stamina), maxStamina));
}

void PlayerInfoHUD::SetGemSlotCurrency(ECurrencyType currencyType) {
    // The slot can hold only these two currencies; a request for another one leaves it unchanged.
    if (currencyType != ECurrencyType::Gem && currencyType != ECurrencyType::MarineKit) return;
    _currentGemSlotCurrency = currencyType;
    UpdateGemSlot();
}

void PlayerInfoHUD::UpdateGemSlot() {
    auto wallet = Managers::Find<CurrencyManager>();
    if (!wallet) return;
    if (_gemText) _gemText->SetText(FormatCurrency(wallet->GetCurrencyAmount(_currentGemSlotCurrency)));
    UpdateGemSlotIcon();
}

// A missing row, an empty path or a picture that fails to load leaves the icon already shown, even
// though the amount beside it has been updated.
void PlayerInfoHUD::UpdateGemSlotIcon() {
    auto wallet = Managers::Find<CurrencyManager>();
    if (!_gemIcon || !wallet) return;
    const CurrencyDataSO* row = wallet->GetCurrencyData(_currentGemSlotCurrency);
    if (!row || row->iconPath.empty()) return;
    if (auto sprite = ResourceUtility::LoadSprite(row->iconPath)) _gemIcon->SetSprite(sprite->path);
}

void PlayerInfoHUD::UpdateStaminaTimer(int32_t remainingTime) {
    // Anything below 1 clears the text. OnStaminaRecovered uses this by passing 0, which blanks
    // the timer until the next countdown signal.
    if (_staminaTimerText) _staminaTimerText->SetText(remainingTime >= 1 ? FormatTime(remainingTime) : "");
}

void PlayerInfoHUD::UpdateNickname() {
    auto player = Managers::Find<PlayerDataManager>();
    if (!_nicknameText || !player) return;
    if (player->UserNickname.empty())
        _nicknameText->SetText(std::string(kDefaultNickname));
    else
        _nicknameText->ShowLiteralText(player->UserNickname);
    // The colour follows the text and applies to the default name as well; without a membership
    // manager it is left as it was.
    if (auto membership = Managers::Find<MembershipManager>())
        TextUtility::ApplyNicknameColor(_nicknameText.Get(), membership->GetAppliedPassType());
}

// The worn icon and frame from the content gate's profile tables; a row or picture that is missing
// leaves the picture the layout gives.
engine::Task<> PlayerInfoHUD::UpdateProfileIconAsync() {
    auto player = Managers::Find<PlayerDataManager>();
    auto gate = Managers::Find<ContentUnlockManager>();
    if (!_profileIconImage || !player || !gate || !gate->GetProfileIconData()) co_return;
    if (const auto* icon = gate->GetProfileIconData()->GetIconByIndex(player->EquippedIconIndex)) {
        // A sprite held by the row wins; the path is loaded only when there is none. The frame
        // below follows the same order.
        if (icon->iconSprite)
            _profileIconImage->SetSprite(icon->iconSprite->path);
        else if (auto sprite = ResourceUtility::LoadSprite(icon->iconPath))
            _profileIconImage->SetSprite(sprite->path);
    }
}

engine::Task<> PlayerInfoHUD::UpdateProfileFrameAsync() {
    auto player = Managers::Find<PlayerDataManager>();
    auto gate = Managers::Find<ContentUnlockManager>();
    if (!_profileFrameImage || !player || !gate || !gate->GetProfileFrameData()) co_return;
    if (const auto* frame = gate->GetProfileFrameData()->GetFrameByIndex(player->EquippedFrameIndex)) {
        if (frame->frameSprite)
            _profileFrameImage->SetSprite(frame->frameSprite->path);
        else if (auto sprite = ResourceUtility::LoadSprite(frame->framePath))
            _profileFrameImage->SetSprite(sprite->path);
    }
}

// The level passed in is not used: the number itself is written by InitializeDisplay, which the
// level handler calls next.
void PlayerInfoHUD::PlayLevelUpAnimationAsync(int32_t) {
    if (_playerLevelText)
        Pulse(this, _playerLevelText.Get(), kLevelPulseScale, kLevelPulseUp, kLevelPulseDown, true);
}

// An event that reports a change of 0 causes no pulse.
void PlayerInfoHUD::PlayCurrencyAnimationAsync(bool isGold, int32_t changeAmount) {
    engine::Ref<engine::UiText>& text = isGold ? _goldText : _gemText;
    if (text && changeAmount != 0)
        Pulse(this, text.Get(), kAmountPulseScale, kAmountPulseUp, kAmountPulseDown, false);
}

void PlayerInfoHUD::OnProfileClicked() { ScreenRegistry::ShowByName("ProfilePopupUI"); }
void PlayerInfoHUD::OnGemPlusClicked() { ScreenRegistry::ShowByName("GemShopPopup"); }
void PlayerInfoHUD::OnSettingsClicked() { ScreenRegistry::ShowByName("SettingsUI"); }

void PlayerInfoHUD::OnStaminaPurchaseClicked() {
    // The cast gives null both when no screen came back and when it is of another class, so
    // ShowForPurchase runs only on the real popup.
    if (auto* popup =
            dynamic_cast<StaminaPurchasePopupUI*>(ScreenRegistry::ShowByName("StaminaPurchasePopupUI")))
        popup->ShowForPurchase();
}

}  // namespace cb
