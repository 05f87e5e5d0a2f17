// The small popup in which the player types a new name for one loadout preset. It checks the name,
// hands the trimmed name to whoever opened it and closes; the opener renames the preset.
// Open parameters: [slot index, current name, callback taking the new name].
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "engine/math/color.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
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

class LoadoutRenamePopupUI : public UIBase {
public:
    static constexpr int32_t MinNameLength = 2;
    static constexpr int32_t MaxNameLength = 20;
    // Counted in UTF-16 units; the count turns orange from here.
    static constexpr int32_t kNearLimitLength = 18;
    using NameCallback = std::function<void(std::string)>;

    engine::Ref<engine::Node> _popupContainer;
    engine::Ref<engine::UiGroup> _backgroundGroup;
    engine::Ref<engine::Button> _backgroundButton;
    engine::Ref<engine::TextInput> _nameInputField;
    engine::Ref<engine::UiText> _placeholderText, _guideText, _characterCountText, _confirmButtonText;
    engine::Ref<engine::Button> _confirmButton, _cancelButton;
    float _animationDuration = 0.3f;
    engine::Color _dimmedColor{0.7f, 0.7f, 0.7f, 1};
    FIELDS(_popupContainer, _backgroundGroup, _backgroundButton, _nameInputField, _placeholderText,
           _guideText, _characterCountText, _confirmButtonText, _confirmButton, _cancelButton,
           _animationDuration, _dimmedColor)

    void Opened(const UIParams& params) override;
    void Closed(const UIParams& params) override;
    // Not blank, and 2 to 20 units long.
    static bool IsValidName(const std::string& name);
    int32_t SlotIndex() const { return _slotIndex; }

private:
    void OnCreate() override;
    void OnDestroy() override;
    void OnInputChanged(std::string text);
    void UpdateCharacterCount();
    void UpdateConfirmButton();
    bool CanConfirm() const;
    void OnConfirmClicked();
    void OnCancelClicked();
    void PlayShowAnimation();
    void KillShowAnimation();
    void Close();

    int32_t _slotIndex = 0;
    std::string _originalName;
    NameCallback _onConfirmCallback;
    bool _isProcessing = false;
    engine::Ref<engine::Sequence> _showSequence;
};

}  // namespace cb
