// The flag picker: every flag of the catalogue, the one the caller had beside them, and a confirm
// that hands the chosen index back. In the change mode the confirm shows the change's gem price;
// the caller makes the paid change.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/object/ref.h"
#include "engine/values/enum_names.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Button;
class Node;
class UiText;
}  // namespace engine

namespace cb {

class GuildIcon;

CB_ENUM(EGuildIconChoiceMode, int32_t, Create = 0, Change = 1)

class GuildIconChoicePopup : public UIBase {
public:
    using ConfirmCallback = std::function<void(int32_t)>;

    engine::Ref<engine::Node> _content;
    std::string _iconTemplate = "GuildIcon";
    engine::Ref<GuildIcon> _previewIcon;
    engine::Ref<engine::Button> _confirmButton;
    engine::Ref<engine::Button> _purchaseButton;
    engine::Ref<engine::UiText> _costText;
    engine::Ref<engine::Button> _closeButton;
    engine::Ref<engine::Button> _backGroundCloseButton;
    FIELDS(_content, _iconTemplate, _previewIcon, _confirmButton, _purchaseButton, _costText, _closeButton,
           _backGroundCloseButton)

    void Opened(const UIParams& params) override;
    void Closed(const UIParams& params) override;

    int32_t SelectedIconIndex() const { return _selectedIconIndex; }
    const std::vector<engine::Ref<GuildIcon>>& Spawned() const { return _spawned; }
    void OnIconClicked(int32_t iconIndex);
    void OnConfirmClicked();

protected:
    void OnCreate() override;

private:
    static int32_t DefaultIconIndex();
    void BuildList(int32_t initialIndex);
    void ClearSpawned();
    void RefreshInteractable();
    void Close();

    ConfirmCallback _onConfirmCallback;
    std::vector<engine::Ref<GuildIcon>> _spawned;
    int32_t _selectedIconIndex = -1;
    engine::Ref<GuildIcon> _selectedIcon;
    EGuildIconChoiceMode _mode = EGuildIconChoiceMode::Create;
};

}  // namespace cb
