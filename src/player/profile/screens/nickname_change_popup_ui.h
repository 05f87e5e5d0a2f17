// The nickname change: one text field, the rule of a valid name (2 to 12 letters and digits), the
// price (the first change is free, each later one costs gems that the game server takes), the
// request and its toasts, and what follows a change: the wallet as the server left it, the
// ProfileChanged event, the open profile, and the guild's copy of the member. The guild's
// nickname gate opens it in guild mode and hears on closing whether a change was made.
#pragma once
#include <functional>
#include <regex>
#include <string>

#include "engine/math/color.h"
#include "engine/object/ref.h"
#include "engine/records/json.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Button;
class Node;
class Sequence;
class TextInput;
class UiGroup;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

class PlayerDataManager;
class ServerManager;

class NicknameChangePopupUI : public UIBase {
public:
    static constexpr int32_t NICKNAME_CHANGE_COST = 200;
    static constexpr int32_t MIN_NICKNAME_LENGTH = 2;
    static constexpr int32_t MAX_NICKNAME_LENGTH = 12;

    engine::Ref<engine::Node> _popupContainer;
    engine::Ref<engine::UiGroup> _backgroundCanvasGroup;
    engine::Ref<engine::Button> _backgroundButton;
    engine::Ref<engine::TextInput> _nicknameInputField;
    engine::Ref<engine::UiText> _placeholderText;
    engine::Ref<engine::UiText> _guideText;
    engine::Ref<engine::Button> _confirmButton;
    engine::Ref<engine::UiText> _confirmButtonText;
    engine::Ref<engine::Button> _cancelButton;
    engine::Ref<engine::Node> _costContainer;
    engine::Ref<engine::UiImage> _costIcon;
    engine::Ref<engine::UiText> _costText;
    engine::Ref<engine::Node> _guildModeContainer;
    float _animationDuration = 0.3f;
    FIELDS(_popupContainer, _backgroundCanvasGroup, _backgroundButton, _nicknameInputField, _placeholderText,
           _guideText, _confirmButton, _confirmButtonText, _cancelButton, _costContainer, _costIcon,
           _costText, _guildModeContainer, _animationDuration)

    // 2 to 12 ASCII letters and digits, nothing else.
    static bool IsValidNickname(const std::string& text);

    void Opened(const UIParams& params) override;
    void Closed(const UIParams& params) override;

protected:
    void OnCreate() override;

private:
    void OnDestroy() override;
    void RefreshConfirmButton();
    void ShowCost();
    void PlayShowAnimation();
    void OnCancelClicked();
    void OnConfirmClicked();
    engine::Task<> ChangeNicknameAsync();
    void TakeNewNickname(const engine::Json* data, const std::string& nickname);
    void ApplyReplyData(const engine::Json& data, const std::string& nickname);
    void Toast(const std::string& key) const;

    bool _isProcessing = false;
    bool _isFreeChange = false;
    bool _guildMode = false;
    bool _didConfirm = false;
    std::function<void()> _onConfirmed;
    std::function<void()> _onCancelled;
    engine::Ref<engine::Sequence> _showSequence;
    engine::Ref<ServerManager> _serverManager;
    engine::Ref<PlayerDataManager> _playerDataManager;
    engine::Color _dimmedColor{0.7f, 0.7f, 0.7f, 1};
};

}  // namespace cb
