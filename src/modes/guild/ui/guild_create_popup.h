// The founding of a guild: its name, introduction, notice, flag and join type, checked on the
// device, and paid in gems on the server, which takes them from its copy of the wallet.
#pragma once
#include <string>

#include "engine/object/ref.h"
#include "engine/tasks/task.h"
#include "modes/guild/guild_models.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Button;
class TextInput;
class Toggle;
class UiText;
}  // namespace engine

namespace cb {

class GuildIcon;

class GuildCreatePopup : public UIBase {
public:
    engine::Ref<GuildIcon> _guildIcon;
    engine::Ref<engine::TextInput> _nameInput;
    engine::Ref<engine::TextInput> _introInput;
    engine::Ref<engine::TextInput> _noticeInput;
    engine::Ref<engine::UiText> _nameValidationText;
    engine::Ref<engine::Toggle> _joinTypeToggle;
    engine::Ref<engine::UiText> _costText;
    engine::Ref<engine::Button> _createButton;
    engine::Ref<engine::Button> _closeButton;
    engine::Ref<engine::Button> _backGroundCloseButton;
    FIELDS(_guildIcon, _nameInput, _introInput, _noticeInput, _nameValidationText, _joinTypeToggle, _costText,
           _createButton, _closeButton, _backGroundCloseButton)

    // The reason key of a name that may not found a guild, or empty for a valid one.
    static std::string NameProblem(const std::string& name);
    static bool IsNameValid(const std::string& name, std::string& reasonKey);

    void Opened(const UIParams& params) override;
    void Closed(const UIParams& params) override;

    int32_t SelectedIconIndex() const { return _selectedIconIndex; }
    EGuildJoinType GetSelectedJoinType() const;
    void OnCreateClicked();

protected:
    void OnCreate() override;

private:
    static int32_t DefaultIconIndex();
    void RefreshIconPreview();
    void RefreshValidation();
    void OnIconSlotClicked();
    void Close();
    engine::Task<> CreateAsync();

    int32_t _selectedIconIndex = 0;
};

}  // namespace cb
