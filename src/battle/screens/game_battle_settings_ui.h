// The small popup of the player's presentation settings: music and effect volumes, visual effect
// quality and the floating damage numbers. Opened over the pause screen and from the lobby; every
// change takes effect and is stored at once.
#pragma once
#include <string>

#include "battle/flow/effects/effect_data.h"
#include "engine/object/ref.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Button;
class Slider;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

class GameBattleSettingsUI : public UIBase {
public:
    static constexpr const char* BGM_VOLUME_KEY = "BGMVolume";
    static constexpr const char* SFX_VOLUME_KEY = "SFXVolume";
    static constexpr const char* EFFECT_QUALITY_KEY = "EffectQuality";
    static constexpr const char* DAMAGE_TEXT_ENABLED_KEY = "DamageTextEnabled";

    engine::Ref<engine::Button> _backgroundButton;
    engine::Ref<engine::Button> _closeButton;
    engine::Ref<engine::Slider> _bgmVolumeSlider;
    engine::Ref<engine::Slider> _sfxVolumeSlider;
    engine::Ref<engine::Button> _effectLowButton;
    engine::Ref<engine::Button> _effectMediumButton;
    engine::Ref<engine::Button> _effectHighButton;
    std::string _buttonOnSprite;
    std::string _buttonOffSprite;
    engine::Ref<engine::Button> _damageTextToggleButton;
    engine::Ref<engine::UiText> _damageTextToggleButtonText;
    FIELDS(_backgroundButton, _closeButton, _bgmVolumeSlider, _sfxVolumeSlider, _effectLowButton,
           _effectMediumButton, _effectHighButton, _buttonOnSprite, _buttonOffSprite, _damageTextToggleButton,
           _damageTextToggleButtonText)

    static void ShowBattleSettingsUI();
    static void HideBattleSettingsUI();

    void Opened(const UIParams& params) override;
    void Closed(const UIParams& params) override;

    void SetEffectQuality(EEffectQuality quality);
    void ToggleDamageText();
    bool IsDamageTextEnabled() const { return _isDamageTextEnabled; }

protected:
    void OnCreate() override;

private:
    void OnClose();
    void OnBgmVolumeChanged(float value);
    void OnSfxVolumeChanged(float value);
    void LoadToggles();
    void RefreshQualityButtons();
    void RefreshDamageTextButton();
    void ApplyEffectQuality();
    void ApplyDamageText();

    EEffectQuality _effectQuality = EEffectQuality::High;
    bool _isDamageTextEnabled = true;
};

}  // namespace cb
