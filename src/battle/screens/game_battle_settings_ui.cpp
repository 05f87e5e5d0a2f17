/*
 * Binds the popup's controls to the stored presentation settings. OnCreate connects the buttons,
 * sets both sliders and applies their volumes; LoadToggles reads effect quality and damage text
 * there and again at each opening. A change to either of those goes the same way: the field first,
 * then the store, the buttons and the part of the game it affects. The refresh and apply methods
 * read the fields alone, so a field must be set before they run.
 */
#include "battle/screens/game_battle_settings_ui.h"

#include "battle/flow/effects/effect_manager.h"
#include "battle/screens/screen_links.h"
#include "boot/settings/settings_values.h"
#include "core/managers/managers.h"
#include "core/text/localization_manager.h"
#include "engine/device/device.h"
#include "engine/device/key_value_store.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "services/audio/audio_utils.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"

namespace cb {

REGISTER_SCREEN(GameBattleSettingsUI, "_backgroundButton", "_closeButton", "_bgmVolumeSlider",
                "_sfxVolumeSlider", "_effectLowButton", "_effectMediumButton", "_effectHighButton",
                "_damageTextToggleButton", "_damageTextToggleButtonText");

namespace {

// A volume never stored shows, and plays, as the settings screen shows it: one value on every screen.
constexpr float kDefaultVolume = SettingsValues::kDefaultVolume;
// Stands in when there is no store or no stored quality; it is cast to EEffectQuality like a
// stored number.
constexpr int kDefaultQuality = 2;
constexpr int kOn = 1, kOff = 0;
constexpr engine::Color kOffTint{0.7f, 0.7f, 0.7f, 1};
constexpr const char* kMusicGroup = "Music";
constexpr const char* kSfxGroup = "SFX";

}  // namespace

// Static, so callers need no instance; without a UI manager the request does nothing.
void GameBattleSettingsUI::ShowBattleSettingsUI() {
    if (auto ui = UIManager::Find()) ui->Show<GameBattleSettingsUI>(UIParams{});
}

void GameBattleSettingsUI::HideBattleSettingsUI() {
    if (auto ui = UIManager::Find()) ui->Hide<GameBattleSettingsUI>();
}

void GameBattleSettingsUI::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
    if (_backgroundButton) _backgroundButton->OnClick(this, &GameBattleSettingsUI::OnClose);
    if (_closeButton) _closeButton->OnClick(this, &GameBattleSettingsUI::OnClose);
    if (_effectLowButton) _effectLowButton->OnClick(this, [this] { SetEffectQuality(EEffectQuality::Low); });
    if (_effectMediumButton)
        _effectMediumButton->OnClick(this, [this] { SetEffectQuality(EEffectQuality::Medium); });
    if (_effectHighButton)
        _effectHighButton->OnClick(this, [this] { SetEffectQuality(EEffectQuality::High); });
    if (_damageTextToggleButton)
        _damageTextToggleButton->OnClick(this, &GameBattleSettingsUI::ToggleDamageText);

    // The store can be null; each read below then falls back to its default.
    auto* store = engine::Device::CurrentSettings();
    auto setupSlider = [&](const engine::Ref<engine::Slider>& slider, const char* key, const char* group,
                           void (GameBattleSettingsUI::*handler)(float)) {
        if (!slider) return;
        const float volume = store ? store->GetFloat(key, kDefaultVolume) : kDefaultVolume;
        // The value is set before the handler is connected, so loading a volume does not pass for
        // a change by the player.
        slider->SetValue(volume, false);
        // Earlier listeners are dropped, so one movement calls the handler once.
        slider->onValueChanged.Clear();
        slider->onValueChanged.Connect(this, handler);
        // Brings the sound in line with the slider at once, without waiting for it to be moved.
        // The last argument is false here and true in the handlers for the player's own changes.
        AudioUtils::SetVolume(group, volume, false);
    };
    setupSlider(_bgmVolumeSlider, BGM_VOLUME_KEY, kMusicGroup, &GameBattleSettingsUI::OnBgmVolumeChanged);
    setupSlider(_sfxVolumeSlider, SFX_VOLUME_KEY, kSfxGroup, &GameBattleSettingsUI::OnSfxVolumeChanged);
    LoadToggles();
}

void GameBattleSettingsUI::Opened(const UIParams& params) {
    UIBase::Opened(params);
    // Read again at each opening, because the stored values may have changed since the screen was
    // created.
    LoadToggles();
}

void GameBattleSettingsUI::Closed(const UIParams& params) { UIBase::Closed(params); }

void GameBattleSettingsUI::OnClose() { HideBattleSettingsUI(); }

void GameBattleSettingsUI::OnBgmVolumeChanged(float value) {
    AudioUtils::SetVolume(kMusicGroup, value, true);
}
void GameBattleSettingsUI::OnSfxVolumeChanged(float value) { AudioUtils::SetVolume(kSfxGroup, value, true); }

// Does more than read: it also redraws the buttons and applies both settings, so that display,
// field and game agree after each call.
void GameBattleSettingsUI::LoadToggles() {
    auto* store = engine::Device::CurrentSettings();
    _effectQuality = static_cast<EEffectQuality>(store ? store->GetInt(EFFECT_QUALITY_KEY, kDefaultQuality)
                                                       : kDefaultQuality);
    // Just the stored value 1 means on; any other number reads as off.
    _isDamageTextEnabled = (store ? store->GetInt(DAMAGE_TEXT_ENABLED_KEY, kOn) : kOn) == kOn;
    RefreshQualityButtons();
    RefreshDamageTextButton();
    ApplyEffectQuality();
    ApplyDamageText();
}

void GameBattleSettingsUI::SetEffectQuality(EEffectQuality quality) {
    // Set first, since the refresh and apply calls below take the quality from this field.
    _effectQuality = quality;
    if (auto* store = engine::Device::CurrentSettings()) {
        store->SetInt(EFFECT_QUALITY_KEY, static_cast<int>(quality));
        // Flushed with each choice instead of being left for a later write. Without a store the
        // choice still takes effect, but is not kept.
        store->Flush();
    }
    RefreshQualityButtons();
    ApplyEffectQuality();
}

void GameBattleSettingsUI::ToggleDamageText() {
    // Flips the loaded state, so the field must match what the button shows; LoadToggles sees to
    // that.
    _isDamageTextEnabled = !_isDamageTextEnabled;
    if (auto* store = engine::Device::CurrentSettings()) {
        store->SetInt(DAMAGE_TEXT_ENABLED_KEY, _isDamageTextEnabled ? kOn : kOff);
        store->Flush();
    }
    RefreshDamageTextButton();
    ApplyDamageText();
}

void GameBattleSettingsUI::RefreshQualityButtons() {
    auto show = [this](const engine::Ref<engine::Button>& button, EEffectQuality quality) {
        if (!button) return;
        auto* image = button->GetNode()->GetComponent<engine::UiImage>();
        // Comparing each button with the one chosen quality lights its button and resets the other
        // two, so the previous choice needs no separate handling.
        if (image) image->SetSprite(quality == _effectQuality ? _buttonOnSprite : _buttonOffSprite);
    };
    show(_effectLowButton, EEffectQuality::Low);
    show(_effectMediumButton, EEffectQuality::Medium);
    show(_effectHighButton, EEffectQuality::High);
}

// Off is told by the face a quality button has when not chosen, besides the grey: a tint alone left
// the switch a shade darker than on.
void GameBattleSettingsUI::RefreshDamageTextButton() {
    // The same tint goes to the button's face and its text; white removes the grey when the switch
    // is turned on again.
    const engine::Color tint = _isDamageTextEnabled ? engine::Color::White() : kOffTint;
    if (_damageTextToggleButton)
        if (auto* image = _damageTextToggleButton->GetNode()->GetComponent<engine::UiImage>()) {
            image->SetSprite(_isDamageTextEnabled ? _buttonOnSprite : _buttonOffSprite);
            image->color = tint;
        }
    if (_damageTextToggleButtonText) {
        _damageTextToggleButtonText->color = tint;
        _damageTextToggleButtonText->SetText(LocalizationManager::GetLocalizedText(
            _isDamageTextEnabled ? "damage_text_on" : "damage_text_off"));
    }
}

void GameBattleSettingsUI::ApplyEffectQuality() {
    // Without an effect manager nothing is applied now; the field keeps the choice, and the next
    // LoadToggles applies the stored one.
    if (auto effects = Managers::Find<EffectManager>()) effects->SetEffectQuality(_effectQuality);
}

void GameBattleSettingsUI::ApplyDamageText() { ScreenLinks::SetDamageTextEnabled(_isDamageTextEnabled); }

}  // namespace cb
