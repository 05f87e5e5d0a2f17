/*
 * Runs the part of the shop that sells draws from the Rare and Epic boxes. Awake wires the
 * buttons, Initialize finds the managers, fills both panels and registers for results and events,
 * and Cleanup takes those registrations back. A tap asks GachaManager for a draw; the awaited call
 * reports only success or failure, while the chips arrive in OnGachaResult and go on to
 * GachaEffectPopup. Both boxes share this code, with GetUIComponents picking the widgets.
 */
#include "shop/gacha/screens/gacha_ui.h"

#include "core/events/event_manager.h"
#include "core/managers/managers.h"
#include "engine/tasks/waits.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "engine/values/composite_format.h"
#include "meta/chips/chip.h"
#include "player/currency/currency_manager.h"
#include "services/audio/audio_utils.h"
#include "shop/common/currency_icons.h"
#include "shop/gacha/gacha_manager.h"
#include "shop/gacha/screens/gacha_effect_popup.h"
#include "shop/gacha/screens/gacha_probability_popup.h"
#include "shop/gem/screens/gem_shop_popup.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_text.h"

namespace cb {

REGISTER_COMPONENT(GachaUI, "_rareGachaPanel", "_epicGachaPanel", "_rareAdCountdownText",
                   "_epicAdCountdownText", "_rareProbabilityButton", "_epicProbabilityButton");

namespace {

// The currencies a draw can show as its price, the same three whose icons LoadCurrencyIcons loads.
// A change in any other currency causes no refresh.
bool IsGachaCurrency(ECurrencyType type) {
    return type == ECurrencyType::Gem || type == ECurrencyType::RareGachaKey ||
           type == ECurrencyType::EpicGachaKey;
}

}  // namespace

// The buttons are wired here and not in Initialize, so opening the shop again does not wire them
// again.
void GachaUI::Awake() { SetupButtonListeners(); }

void GachaUI::SetupButtonListeners() {
    // The lambdas capture the box by value, so each button keeps its own box after the loop has
    // moved on.
    for (EGachaType box : {EGachaType::Rare, EGachaType::Epic}) {
        const BoxWidgets widgets = GetUIComponents(box);
        if (widgets.single)
            widgets.single->OnClick(this, [this, box] { OnGachaButtonClicked(box, 1).Forget(); });
        if (widgets.ten) widgets.ten->OnClick(this, [this, box] { OnGachaButtonClicked(box, 10).Forget(); });
        if (widgets.advert)
            widgets.advert->OnClick(this, [this, box] { OnAdGachaButtonClicked(box).Forget(); });
        engine::Ref<engine::Button> rates =
            box == EGachaType::Rare ? _rareProbabilityButton : _epicProbabilityButton;
        if (rates) rates->OnClick(this, [this, box] { OnProbabilityButtonClicked(box); });
    }
}

// Gathers the widgets of one box so that callers need no branch of their own. Any type other than
// Rare gets the Epic widgets, and a pointer is null where the widget is not assigned, so callers
// test each one before use.
GachaUI::BoxWidgets GachaUI::GetUIComponents(EGachaType gachaType) const {
    const bool rare = gachaType == EGachaType::Rare;
    return BoxWidgets{
        .single = (rare ? _rareSingleGachaButton : _epicSingleGachaButton).Get(),
        .ten = (rare ? _rareTenGachaButton : _epicTenGachaButton).Get(),
        .advert = (rare ? _rareAdGachaButton : _epicAdGachaButton).Get(),
        .singleLabel = (rare ? _rareSingleButtonText : _epicSingleButtonText).Get(),
        .tenLabel = (rare ? _rareTenButtonText : _epicTenButtonText).Get(),
        .singleCost = (rare ? _rareSingleCostText : _epicSingleCostText).Get(),
        .tenCost = (rare ? _rareTenCostText : _epicTenCostText).Get(),
        .singleCostIcon = (rare ? _rareSingleCostIcon : _epicSingleCostIcon).Get(),
        .tenCostIcon = (rare ? _rareTenCostIcon : _epicTenCostIcon).Get(),
        .guaranteed = (rare ? _rareGuaranteedText : _epicGuaranteedText).Get(),
        .name = (rare ? _rareGachaNameText : _epicGachaNameText).Get(),
        .countdownPanel = (rare ? _rareAdCountdownPanel : _epicAdCountdownPanel).Get(),
        .countdown = (rare ? _rareAdCountdownText : _epicAdCountdownText).Get(),
    };
}

// ---------------------------------------------------------------- opening and closing

// The result callback is registered once however often the shop opens.
void GachaUI::Initialize() {
    // The managers come first, because both LoadCurrencyIcons and UpdateUI work from them, and the
    // icons come before UpdateUI, which puts them on the cost displays.
    _gachaManager = Managers::Find<GachaManager>();
    _currencyManager = Managers::Find<CurrencyManager>();
    _uiManager = UIManager::Find();
    if (_gachaManager) {
        _gachaManager->OnGachaResult.DisconnectOwner(this);
        _gachaManager->OnGachaResult.Connect(this, &GachaUI::OnGachaResult);
    }
    LoadCurrencyIcons();
    UpdateUI();
    // Dropping the old subscriptions first means a repeated Initialize leaves one handler per
    // event, not a growing number.
    Unsubscribe();
    EventManager::Subscribe<AdGachaCountdownData>(GameEventType::AdGachaCountdownUpdate, this,
                                                  &GachaUI::OnAdGachaCountdownUpdate);
    EventManager::Subscribe<CurrencyChangedEventData>(GameEventType::CurrencyChanged, this,
                                                      &GachaUI::OnCurrencyChange);
}

// Shared by closing and destruction. The manager and the event system must not keep a handler that
// points at a destroyed component.
void GachaUI::Cleanup() {
    Unsubscribe();
    if (_gachaManager) _gachaManager->OnGachaResult.DisconnectOwner(this);
}

void GachaUI::OnDestroy() { Cleanup(); }

// Mirrors the two Subscribe calls in Initialize, with the same events and handlers; a subscription
// added there needs its counterpart here.
void GachaUI::Unsubscribe() {
    EventManager::Unsubscribe<AdGachaCountdownData>(GameEventType::AdGachaCountdownUpdate, this,
                                                    &GachaUI::OnAdGachaCountdownUpdate);
    EventManager::Unsubscribe<CurrencyChangedEventData>(GameEventType::CurrencyChanged, this,
                                                        &GachaUI::OnCurrencyChange);
}

void GachaUI::LoadCurrencyIcons() {
    _currencyIcons =
        LoadCurrencyIconPaths(_currencyManager.Get(),
                              {ECurrencyType::Gem, ECurrencyType::RareGachaKey, ECurrencyType::EpicGachaKey});
}

// ---------------------------------------------------------------- refreshing

void GachaUI::UpdateUI() {
    UpdateGachaUI(EGachaType::Rare);
    UpdateGachaUI(EGachaType::Epic);
}

void GachaUI::UpdateGachaUI(EGachaType gachaType) {
    // Without the managers or a configuration row the panel keeps its former contents.
    // UpdateCostDisplay relies on this check, since it uses the manager without testing it.
    if (!_gachaManager || !_currencyManager) return;
    auto row = _gachaManager->GachaConfigs().find(gachaType);
    if (row == _gachaManager->GachaConfigs().end()) return;
    const BoxWidgets widgets = GetUIComponents(gachaType);
    if (widgets.name) widgets.name->SetText(UIText::Get(row->second.gachaTypeName));
    if (widgets.singleLabel) widgets.singleLabel->SetText(UIText::Format("gacha_draw_count_format", {"1"}));
    if (widgets.tenLabel) widgets.tenLabel->SetText(UIText::Format("gacha_draw_count_format", {"10"}));
    UpdateCostDisplay(gachaType, 1, widgets.singleCost, widgets.singleCostIcon);
    UpdateCostDisplay(gachaType, 10, widgets.tenCost, widgets.tenCostIcon);
    // Tells how many draws remain until the guarantee and which rarity it gives. Both change with
    // the box, and the count is read again after each successful draw.
    if (widgets.guaranteed)
        widgets.guaranteed->SetText(
            UIText::Format("gacha_guaranteed_text",
                           {std::to_string(_gachaManager->GetRemainingCountForGuaranteed(gachaType)),
                            UIText::Get(GachaManager::GetGuaranteedRarityName(gachaType))}));
    UpdateAdGachaUI(gachaType);
}

void GachaUI::UpdateCostDisplay(EGachaType gachaType, int32_t count, engine::UiText* text,
                                engine::UiImage* icon) {
    // The amount and the icon belong together, so if either widget is absent neither is updated.
    if (!text || !icon) return;
    const auto [currency, amount] = _gachaManager->CalculateGachaCost(gachaType, count);
    text->SetText(std::to_string(amount));
    auto found = _currencyIcons.find(currency);
    // A currency without an icon of its own falls back to the gem icon; if that is missing too,
    // the sprite stays as it was.
    if (found == _currencyIcons.end()) found = _currencyIcons.find(ECurrencyType::Gem);
    if (found != _currencyIcons.end()) icon->SetSprite(found->second);
}

void GachaUI::UpdateAdGachaUI(EGachaType gachaType) {
    const BoxWidgets widgets = GetUIComponents(gachaType);
    if (!widgets.advert || !widgets.countdownPanel || !_gachaManager) return;
    const bool available = _gachaManager->CanUseAdGacha(gachaType);
    // The advert button and the countdown panel take turns: exactly one of them is active,
    // depending on whether the advert draw can be used now.
    widgets.advert->GetNode()->SetActive(available);
    widgets.countdownPanel->SetActive(!available);
    if (!available && widgets.countdown)
        widgets.countdown->SetText(FormatCountdownTime(_gachaManager->GetTimeToNextAdGacha(gachaType)));
}

std::string GachaUI::FormatCountdownTime(int32_t seconds) {
    // Zero and negative times show as a finished countdown, so no minus sign reaches the label.
    if (seconds < 1) return "00:00:00";
    // Evaluated left to right: 3725 seconds give 3725 / 3600 = 1 hour, 125 / 60 = 2 minutes and 5
    // seconds, so "01:02:05". Hours are not split into days, so 90000 seconds read "25:00:00".
    return engine::Compose("{0:D2}:{1:D2}:{2:D2}", seconds / 3600, seconds % 3600 / 60, seconds % 60);
}

// ---------------------------------------------------------------- drawing

// The presentation opens before the draw starts; the chips reach it through the result callback,
// which arrives inside the draw.
engine::Task<> GachaUI::OnGachaButtonClicked(EGachaType gachaType, int32_t count) {
    if (!_gachaManager) co_return;
    // Worked out before the click sound, which plays whether or not the player can pay.
    const bool affordable = _gachaManager->CanDrawGacha(gachaType, count);
    AudioUtils::RequestPlaySFXUnscaled("ButtonClick");
    if (!affordable) {
        if (auto ui = UIManager::Find()) ui->Show<GemShopPopup>();
        co_return;
    }
    // A presentation that fails to open does not stop the draw. OnGachaResult then finds none open
    // and tries to show one with the chips.
    try {
        if (auto ui = UIManager::Find()) ui->Show<GachaEffectPopup>(UIParams{gachaType});
    } catch (const std::exception&) {
    }
    // Gives the presentation a frame to come up before the draw begins and its result can arrive.
    co_await engine::NextFrame();
    bool drawn = false;
    // Only 1 and 10 have a draw; another count leaves drawn false and takes the failure path.
    if (count == 1)
        drawn = co_await _gachaManager->DrawSingleGachaAsync(gachaType);
    else if (count == 10)
        drawn = co_await _gachaManager->DrawTenGachaAsync(gachaType);
    // Success refreshes both boxes, since the payment and the guarantee count have changed;
    // failure has to be passed on to the presentation that is already open.
    if (drawn)
        UpdateUI();
    else
        FailPresentation();
}

// The advert draw opens the presentation only once its chips are there.
engine::Task<> GachaUI::OnAdGachaButtonClicked(EGachaType gachaType) {
    if (!_gachaManager) co_return;
    if (co_await _gachaManager->DrawAdGachaAsync(gachaType))
        UpdateUI();
    else
        FailPresentation();
}

// Does nothing when no presentation is open, as can happen after an advert draw that failed before
// any chips came.
void GachaUI::FailPresentation() {
    auto ui = UIManager::Find();
    if (!ui) return;
    if (GachaEffectPopup* popup = ui->IsOpened<GachaEffectPopup>()) popup->InitializeFailed();
}

void GachaUI::OnGachaResult(EGachaType gachaType, std::vector<std::shared_ptr<Chip>> chips) {
    auto ui = UIManager::Find();
    if (chips.empty() || !ui) return;
    // A paid draw normally finds the presentation open and hands it the chips; an advert draw
    // finds none, so it opens one with the box and the chips as parameters.
    if (GachaEffectPopup* popup = ui->IsOpened<GachaEffectPopup>())
        popup->Initialize(std::move(chips));
    else
        ui->Show<GachaEffectPopup>(UIParams{gachaType, std::move(chips)});
}

void GachaUI::OnProbabilityButtonClicked(EGachaType gachaType) {
    AudioUtils::PlayButtonClick(1);
    GachaProbabilityPopup::ShowProbabilityPopup(gachaType);
}

void GachaUI::OnAdGachaCountdownUpdate(const AdGachaCountdownData& payload) {
    // Other box types are dropped here, because GetUIComponents would answer them with the Epic
    // widgets.
    if (payload.gachaType == EGachaType::Rare || payload.gachaType == EGachaType::Epic)
        UpdateAdGachaUI(payload.gachaType);
}

void GachaUI::OnCurrencyChange(const CurrencyChangedEventData& payload) {
    // Both boxes are refreshed whichever currency changed, since gems and keys can alter the price
    // shown on either.
    if (IsGachaCurrency(payload.CurrencyType)) UpdateUI();
}

}  // namespace cb
