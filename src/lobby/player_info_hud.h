// The lobby's header strip: profile icon and frame, nickname, level with its EXP bar, gold, a
// second currency slot (gems, or marine kits), stamina with the countdown to its next point, and
// the buttons to the profile, the gem shop, stamina purchase and settings. It keeps itself current
// from the event bus and the stamina service; the lobby manager may push values on top.
#pragma once
#include <cstdint>
#include <string>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "engine/tasks/task.h"
#include "player/currency/currency_type.h"

namespace engine {
class Button;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

class RedDotComponent;
struct CurrencyChangedEventData;
struct PlayerExpChangedData;
struct PlayerLevelChangedData;
struct ProfileChangedEventData;

class PlayerInfoHUD : public engine::Component {
public:
    static constexpr std::string_view kSettingsRedDot = "Setting";
    static constexpr std::string_view kProfileRedDot = "Lobby.Profile";
    static constexpr std::string_view kDefaultNickname = "Player";

    engine::Ref<engine::UiText> _playerLevelText;
    engine::Ref<engine::UiImage> _expProgressSlider;
    engine::Ref<engine::UiText> _goldText;
    engine::Ref<engine::UiText> _gemText;
    engine::Ref<engine::UiImage> _gemIcon;
    engine::Ref<engine::UiText> _staminaText;
    engine::Ref<engine::UiText> _staminaTimerText;
    engine::Ref<engine::Button> _staminaPurchaseButton, _settingsButton, _profileButton, _gemPlusButton;
    engine::Ref<engine::UiImage> _profileIconImage, _profileFrameImage;
    engine::Ref<engine::UiText> _nicknameText;
    FIELDS(_playerLevelText, _expProgressSlider, _goldText, _gemText, _gemIcon, _staminaText,
           _staminaTimerText, _staminaPurchaseButton, _settingsButton, _profileButton, _gemPlusButton,
           _profileIconImage, _profileFrameImage, _nicknameText)

    void UpdatePlayerInfo(int32_t level, int32_t currentExp, int32_t requiredExp, int32_t gold, int32_t gem,
                          int32_t stamina, int32_t maxStamina);
    void SetGemSlotCurrency(ECurrencyType currencyType);
    // Up to 9,999 as it stands, then one decimal with "K" from 10,000 and "M" from 1,000,000.
    static std::string FormatCurrency(int32_t amount);
    // "mm:ss"; the minutes may pass 99.
    static std::string FormatTime(int32_t totalSeconds);
    void InitializeDisplay();
    void UpdateGemSlot();
    void UpdateGemSlotIcon();
    void UpdateStaminaTimer(int32_t remainingTime);
    void UpdateNickname();
    engine::Task<> UpdateProfileIconAsync();
    engine::Task<> UpdateProfileFrameAsync();
    void PlayLevelUpAnimationAsync(int32_t newLevel);
    void PlayCurrencyAnimationAsync(bool isGold, int32_t changeAmount);

    void OnProfileClicked();
    void OnGemPlusClicked();
    void OnSettingsClicked();
    void OnStaminaPurchaseClicked();

private:
    void Start() override;
    void OnDestroy() override;
    void WireEvents(bool subscribe);

    void OnPlayerLevelChanged(const PlayerLevelChangedData& data);
    void OnPlayerExpChanged(const PlayerExpChangedData& data);
    void OnCurrencyChanged(const CurrencyChangedEventData& data);
    void OnProfileChanged(const ProfileChangedEventData& data);
    void OnMembershipChanged() { UpdateNickname(); }
    void OnStaminaRecovered() { UpdateStaminaTimer(0); }
    void SubscribeStaminaTimer();
    RedDotComponent* AttachRedDot(engine::Button& button);

    ECurrencyType _currentGemSlotCurrency = ECurrencyType::Gem;
};

}  // namespace cb
