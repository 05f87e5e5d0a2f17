/*
 * Draws two account summaries side by side and hands the player's choice to the caller's callback.
 * The caller passes five values to Show; Opened takes the summaries and the callback out of them,
 * fills the texts and starts the opening animation. A button press runs Answer, which calls the
 * callback and then hides the popup, and Closed drops the callback. The summary of the account in
 * play comes from a static helper, so that the caller can build it before the popup exists.
 */
#include "boot/screens/account_data_comparison_popup_ui.h"

#include "boot/account/account_text.h"
#include "boot/screens/small_popup_show.h"
#include "core/managers/managers.h"
#include "core/time/server_time_manager.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_text.h"
#include "engine/values/composite_format.h"
#include "player/currency/currency_manager.h"
#include "player/profile/player_data_manager.h"
#include "services/audio/audio_utils.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_text.h"

namespace cb {

REGISTER_SCREEN(AccountDataComparisonPopupUI);

namespace {

constexpr std::string_view kSavedTimePattern = "yyyy-MM-ddTHH:mm:ss";

void SetText(engine::UiText* text, const std::string& value) {
    if (text) text->SetText(value);
}

}  // namespace

void AccountDataComparisonPopupUI::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
    // As the layout places them: the answer labelled "link and overwrite" keeps this device's
    // account, the other uses the login's account.
    if (_linkAndOverwriteButton)
        _linkAndOverwriteButton->OnClick(this, &AccountDataComparisonPopupUI::OnLinkAndOverwriteClicked);
    if (_cancelButton) _cancelButton->OnClick(this, &AccountDataComparisonPopupUI::OnCancelClicked);
    // Starts at no size and no opacity, so nothing shows before SmallPopupShow::Play runs the
    // opening.
    if (_popupContainer) _popupContainer->SetLocalScale(0.0f);
    if (_backgroundCanvasGroup) _backgroundCanvasGroup->alpha = 0;
}

void AccountDataComparisonPopupUI::Opened(const UIParams& params) {
    UIBase::Opened(params);
    // Cleared before the early return below, so that a popup opened with too few values cannot
    // answer to an earlier caller.
    _onDecisionCallback = nullptr;
    if (params.Count() < kParamCount) {
        if (auto ui = UIManager::Find()) ui->Hide<AccountDataComparisonPopupUI>();
        return;
    }
    // The indexes follow the caller's order: login type, user id, the login's account, this
    // device's account, callback. The first two are not read here. Get gives a pointer, null when
    // there is no such value, and the callback is copied so that it lasts beyond params.
    const auto* platform = params.Get<PlatformAccountData>(2);
    const auto* guest = params.Get<PlatformAccountData>(3);
    if (const auto* callback = params.Get<DecisionCallback>(4)) _onDecisionCallback = *callback;
    Draw(platform, guest);
    SmallPopupShow::Play(this, _showSequence, _backgroundCanvasGroup.Get(), _popupContainer.Get(),
                         _animationDuration);
}

// However it closes, a late press reports nothing.
void AccountDataComparisonPopupUI::Closed(const UIParams& params) {
    _onDecisionCallback = nullptr;
    SmallPopupShow::Stop(_showSequence);
    UIBase::Closed(params);
}

void AccountDataComparisonPopupUI::OnDestroy() { SmallPopupShow::Stop(_showSequence); }

void AccountDataComparisonPopupUI::Draw(const PlatformAccountData* platform,
                                        const PlatformAccountData* guest) {
    SetText(_titleText.Get(), UIText::Get("account_data_comparison_title"));
    SetText(_descriptionText.Get(), UIText::Get("account_data_comparision_info"));
    SetText(_descriptionAddText.Get(), UIText::Get("account_data_comparision_info_add"));
    DrawSide(platform, _platformLevelText.Get(), _platformGoldText.Get(), _platformGemText.Get(),
             _platformStageText.Get(), _platformLastSaveTimeText.Get());
    DrawSide(guest, _guestLevelText.Get(), _guestGoldText.Get(), _guestGemText.Get(), _guestStageText.Get(),
             _guestLastSaveTimeText.Get());
    SetText(_linkAndOverwriteButtonText.Get(),
            UIText::GetOr("link_and_overwrite", kLinkAndOverwriteFallback));
    SetText(_cancelButtonText.Get(), UIText::GetOr("link_cancel", kCancelFallback));
}

// A side without progress keeps what the layout shows.
void AccountDataComparisonPopupUI::DrawSide(const PlatformAccountData* side, engine::UiText* level,
                                            engine::UiText* gold, engine::UiText* gem, engine::UiText* stage,
                                            engine::UiText* lastSave) {
    if (!side || !side->hasData) return;
    SetText(level, engine::Compose("Lv.{0}", side->userLevel));
    SetText(gold, FormatNumber(side->gold));
    SetText(gem, FormatNumber(side->gem));
    SetText(stage, std::to_string(side->lastStage));
    SetText(lastSave, FormatDateTime(side->lastSavedTime));
}

std::string AccountDataComparisonPopupUI::FormatNumber(int32_t value) {
    return AccountText::FormatNumber(value);
}

std::string AccountDataComparisonPopupUI::FormatDateTime(const std::string& text) {
    return AccountText::FormatDateTime(text);
}

PlatformAccountData AccountDataComparisonPopupUI::CreateCurrentGuestAccountData() {
    PlatformAccountData summary;
    auto player = Managers::Find<PlayerDataManager>();
    auto wallet = Managers::Find<CurrencyManager>();
    // Both managers are needed. Without either, the summary goes back as it was constructed, with
    // hasData not set, which is what DrawSide looks at before it fills a side.
    if (!player || !wallet) return summary;
    summary.hasData = true;
    summary.userLevel = player->CurrentLevel;
    summary.gold = wallet->GetCurrency(ECurrencyType::Gold);
    summary.gem = wallet->GetCurrency(ECurrencyType::Gem);
    summary.lastStage = AccountText::StageNumber(player->GetHighestClearedNormalStageID());
    // This account has no save time of its own to show: it is being played now.
    const engine::DateTime now = ServerTimeManager::NowOrSystemTime();
    // A time that cannot be formatted gives an empty text, not an error.
    summary.lastSavedTime = now.Format(kSavedTimePattern).value_or("");
    return summary;
}

void AccountDataComparisonPopupUI::OnLinkAndOverwriteClicked() { Answer(EAccountDataChoice::UseGuest); }

// The button named cancel stands for the login's account, not for a missing answer; Cancel is what
// the link flow keeps when the popup closes without either button.
void AccountDataComparisonPopupUI::OnCancelClicked() { Answer(EAccountDataChoice::UsePlatform); }

void AccountDataComparisonPopupUI::Answer(EAccountDataChoice choice) {
    AudioUtils::RequestPlaySFXUnscaled("ButtonClick");
    // The callback must run before Hide: closing clears it, and the answer would be lost. The link
    // flow reads the answer once the popup has closed, so it is in place by then.
    if (_onDecisionCallback) _onDecisionCallback(choice);
    if (auto ui = UIManager::Find()) ui->Hide<AccountDataComparisonPopupUI>();
}

}  // namespace cb
