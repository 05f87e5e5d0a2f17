// One icon slot of the horde dungeon's daily buffs on the battle HUD; a tap shows the buff's
// tooltip where the finger is.
#pragma once
#include <optional>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "engine/ui/pointer_event.h"
#include "modes/dungeons/horde_buff_data.h"

namespace engine {
class UiImage;
}

namespace cb {

class HordeBuffIconComponent : public engine::Component, public engine::PointerHandler {
public:
    engine::Ref<engine::UiImage> _iconImage;  // the node's own image when unbound
    FIELDS(_iconImage)

    // Shows the icon object with the buff's picture; hides it for none.
    void SetupIcon(const HordeDailyBuff* buff);
    // Forgets the buff and hides the icon object.
    void Clear();
    bool IsInitialized() const { return _isInitialized; }

    // The path of a buff's picture: its id in six digits.
    static std::string IconPath(int32_t buffId);
    // Shows a buff's picture on an image; a buff without one keeps what the image showed.
    static void ShowIcon(engine::UiImage* image, int32_t buffId);

    unsigned HandledEvents() const override { return kClick; }
    void OnPointerClick(engine::PointerEvent& event) override;

private:
    std::optional<HordeDailyBuff> _buffData;
    bool _isInitialized = false;
};

}  // namespace cb
