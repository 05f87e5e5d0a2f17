// Deleting the game account: the player types a fixed word, answers once more in the confirm
// popup, and the game server withdraws the account; the game then ends, and the next start logs in
// as a new player. The withdrawal runs after this popup has closed.
#pragma once
#include <string>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/tasks/task.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Button;
class Node;
class Sequence;
class TextInput;
class UiGroup;
class UiText;
}  // namespace engine

namespace cb {

class AccountDeleteInputPopupUI : public UIBase {
public:
    static constexpr std::string_view REQUIRED_DELETE_TEXT = "FSMRKA";
    static constexpr int kInputLimit = 10;
    static constexpr int32_t kQuitDelayMs = 2000;
    static constexpr float kToastSeconds = 0.1f;

    engine::Ref<engine::Node> _popupContainer;
    engine::Ref<engine::UiGroup> _backgroundCanvasGroup;
    engine::Ref<engine::Button> _backgroundButton;
    engine::Ref<engine::UiText> _titleText;
    engine::Ref<engine::UiText> _warningMessageText;
    engine::Ref<engine::TextInput> _deleteInputField;
    engine::Ref<engine::Button> _confirmButton;
    engine::Ref<engine::UiText> _confirmButtonText;
    engine::Ref<engine::Button> _cancelButton;
    engine::Ref<engine::Button> _closeButton;
    float _animationDuration = 0.3f;
    FIELDS(_popupContainer, _backgroundCanvasGroup, _backgroundButton, _titleText, _warningMessageText,
           _deleteInputField, _confirmButton, _confirmButtonText, _cancelButton, _closeButton,
           _animationDuration)

    void Opened(const UIParams& params) override;
    void Closed(const UIParams& params) override;

    // Static, and it holds nothing of the popup: it runs after the popup has closed.
    static engine::Task<> DeleteAccountAsync();

protected:
    void OnCreate() override;

private:
    void OnDestroy() override;
    void OnDeleteInputChanged();
    void UpdateConfirmButton();
    bool IsRequiredTextTyped() const;
    void OnConfirmClicked();
    void ProcessDeleteConfirmation();
    void OnCancelClicked();
    void OnBackgroundClicked();
    void ClosePopup();

    engine::Ref<engine::Sequence> _showSequence;
};

}  // namespace cb
