#include "meta/chips/ui/chip_gacha_detail_popup.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "engine/templates/template_library.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/ui_text.h"
#include "meta/chips/chip_manager.h"
#include "services/audio/audio_utils.h"
#include "shop/gacha/chip_gacha_description_ui.h"
#include "ui/framework/ui_manager.h"

namespace cb {

REGISTER_SCREEN(ChipGachaDetailPopup);

void ChipGachaDetailPopup::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
    for (engine::Button* button : {closeButton.Get(), backgroundCloseButton.Get()})
        if (button) button->OnClick(this, &ChipGachaDetailPopup::ClosePopup);
    _panelFit.Capture(scrollRect.Get());
}

void ChipGachaDetailPopup::Opened(const UIParams& params) {
    UIBase::Opened(params);
    _chipManager = Managers::Find<ChipManager>();
    const auto* rarity = params.Get<EChipRarityType>(0);
    if (!rarity || !_chipManager) return;
    _currentRarityType = *rarity;
    if (const auto* title = params.Get<std::string>(1); title && chipTitleText)
        chipTitleText->SetText(*title);
    auto table = _chipManager->GetEffectDataCache().find(_currentRarityType);
    if (table == _chipManager->GetEffectDataCache().end()) return;
    std::vector<std::pair<EquipmentType, std::vector<ChipEffectData>>> groups;
    _totalWeightOfChips = 0;
    for (const auto& [id, row] : table->second) {
        _totalWeightOfChips += row.weight;
        auto group = std::find_if(groups.begin(), groups.end(),
                                  [&](const auto& g) { return g.first == row.slotType; });
        if (group == groups.end()) group = groups.insert(groups.end(), {row.slotType, {}});
        group->second.push_back(row);
    }
    if (!contentBoxTransform) return;
    for (const auto& [slotType, rows] : groups) {
        engine::Node* node =
            engine::TemplateLibrary::Main().Instantiate(chipDescriptionUI, contentBoxTransform->GetNode());
        auto* section = node ? node->GetComponent<ChipGachaDescriptionUI>() : nullptr;
        if (!section) continue;
        section->Init(rows, slotType, _totalWeightOfChips, static_cast<int32_t>(_descSlots.size()));
        section->OnDropDownClicked.Connect(this, &ChipGachaDetailPopup::OnSectionToggled);
        _descSlots.emplace_back(section);
    }
    _panelFit.Fit();
}

void ChipGachaDetailPopup::OnSectionToggled(int32_t id) {
    if (id < 0 || id >= static_cast<int32_t>(_descSlots.size())) return;
    ScrollToSectionAsync(id, _descSlots[static_cast<size_t>(id)]).Forget();
}

// Waits for the list to settle (its height unchanged between two frames, three frames at most)
// before the panel takes the list's new height and it scrolls; the wait ends with the section that
// was pressed. The folded sections stood over a band of the panel's height for them all open.
engine::Task<> ChipGachaDetailPopup::ScrollToSectionAsync(int32_t id,
                                                          engine::Ref<ChipGachaDescriptionUI> section) {
    co_await engine::NextFrame(section ? section->DestroyToken() : engine::CancelToken{});
    if (!section || !contentBoxTransform) co_return;
    engine::UiLayout::RebuildNow(contentBoxTransform->GetNode());
    float previous = -1;
    for (int32_t frame = 0; frame < kSettleFrames; ++frame) {
        co_await engine::EndOfFrame(section->DestroyToken());
        if (!contentBoxTransform) co_return;
        const float height = contentBoxTransform->Size().y;
        if (Chip::Approximately(height, previous)) break;
        previous = height;
        engine::UiLayout::RebuildNow(contentBoxTransform->GetNode());
    }
    _panelFit.Fit();
    ScrollTo(id);
}

std::optional<float> ChipGachaDetailPopup::ScrollTarget(float y, float contentHeight, float viewportHeight) {
    const float room = contentHeight - viewportHeight;
    if (room <= 0) return std::nullopt;
    return 1 - std::clamp(-y / room, 0.0f, 1.0f);
}

void ChipGachaDetailPopup::ScrollTo(int32_t id) {
    if (!scrollRect || !contentBoxTransform || id < 0 || id >= static_cast<int32_t>(_descSlots.size()))
        return;
    auto& section = _descSlots[static_cast<size_t>(id)];
    if (!section || !scrollRect->viewport) return;
    auto* rect = section->GetNode()->GetComponent<engine::RectTransform>();
    if (!rect) return;
    const std::optional<float> target = ScrollTarget(
        rect->AnchoredPosition().y, contentBoxTransform->Size().y, scrollRect->viewport->Size().y);
    if (!target) return;
    engine::ScrollView* scroll = scrollRect.Get();
    engine::Tweens::To<float>(
        scroll, [scroll] { return scroll->NormalizedPosition().y; },
        [scroll](const float& value) { scroll->SetNormalizedPosition(1, value); }, *target, kScrollDuration)
        ->SetEase(engine::Ease::OutQuad);
}

void ChipGachaDetailPopup::ClosePopup() {
    AudioUtils::PlayButtonClick(1);
    if (auto ui = UIManager::Find()) ui->Hide(this);
}

}  // namespace cb
