/*
 * Ties an icon node to one daily buff. Setup stores the buff, switches the node on or off and sets
 * the picture; a click then hands the stored buff and the pointer position to the tooltip screen.
 * Clicks do nothing before setup or after clearing.
 */
#include "modes/dungeons/horde_buff_icon_component.h"

#include "core/assets/resource_utility.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/ui_image.h"
#include "engine/values/composite_format.h"
#include "modes/dungeons/screens/horde_buff_tooltip_ui.h"
#include "ui/framework/ui_manager.h"

namespace cb {

REGISTER_COMPONENT(HordeBuffIconComponent, "_iconImage");

std::string HordeBuffIconComponent::IconPath(int32_t buffId) {
    return engine::Compose("Sprites/Buffs/{0:D6}", buffId);
}

void HordeBuffIconComponent::ShowIcon(engine::UiImage* image, int32_t buffId) {
    if (!image) return;
    // The tint turns white only together with a new sprite, so a failed load leaves both as they
    // were.
    if (auto sprite = ResourceUtility::LoadSprite(IconPath(buffId))) {
        image->SetSprite(sprite->path);
        image->color = engine::Color::White();
    }
}

void HordeBuffIconComponent::SetupIcon(const HordeDailyBuff* buff) {
    // The copy frees the click handler from the caller's buff; its row pointer still refers to the
    // table.
    _buffData = buff ? std::optional<HordeDailyBuff>(*buff) : std::nullopt;
    _isInitialized = buff != nullptr;
    GetNode()->SetActive(_isInitialized);
    if (!buff) return;
    ShowIcon(_iconImage ? _iconImage.Get() : GetNode()->GetComponent<engine::UiImage>(), buff->buffId);
}

void HordeBuffIconComponent::Clear() {
    _buffData.reset();
    _isInitialized = false;
    GetNode()->SetActive(false);
}

void HordeBuffIconComponent::OnPointerClick(engine::PointerEvent& event) {
    if (!_isInitialized || !_buffData) return;
    auto ui = UIManager::Find();
    if (!ui) return;
    if (auto* tooltip = ui->Show<HordeBuffTooltipUI>({*_buffData, event.position}))
        tooltip->SetContentAndScreenPosition(*_buffData, event.position);
}

}  // namespace cb
