// The icon of one Ark module with a tap: half faded while the module is off. It also draws a module
// of the duel mode with the Ark art the caller names, and an empty pick.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "engine/signals/signal.h"
#include "modes/ark/ark_tables.h"

namespace engine {
class Button;
class UiGroup;
class UiImage;
}  // namespace engine

namespace cb {

class ArkModuleIconSlot : public engine::Component {
public:
    static constexpr float kInactiveAlpha = 0.5f;

    engine::Ref<engine::UiImage> _moduleIcon;
    engine::Ref<engine::Button> _button;
    engine::Ref<engine::UiGroup> _canvasGroup;
    FIELDS(_moduleIcon, _button, _canvasGroup)

    // Raised by every tap on a module, whoever set the slot up.
    engine::Signal<> OnClicked;

    void Init(const ArkModuleDataSO* module, bool active,
              std::function<void(const ArkModuleDataSO*)> onClickCallback = nullptr);
    // A module of another mode, drawn with the Ark art of that id.
    void InitWithArt(int32_t arkIconId, bool active);
    void SetEmpty(const std::string& emptySprite, std::function<void()> onClickEmpty);
    static std::string IconPath(int32_t moduleId);
    const ArkModuleDataSO* ModuleData() const { return _moduleData; }

private:
    void ShowIcon(int32_t iconId, bool active);
    engine::UiGroup* Group();
    void BindTap(std::function<void()> action);
    void OnClick();

    const ArkModuleDataSO* _moduleData = nullptr;
    std::function<void(const ArkModuleDataSO*)> _onClickCallback;
    int32_t _vanguardArkIconId = 0;
    bool _showsOtherMode = false;
};

}  // namespace cb
