// One tile of the golden-Dozedove board. Covered, it shows its cover, and a tap chooses it: its
// select button with the price of one pick appears, and that button asks the manager for the pick.
// Revealed, it shows the icon and amount of the normal reward found there. During a reveal its
// cover turns on its vertical axis and the tile lights up.
#pragma once
#include <cstdint>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "engine/templates/template_ref.h"

namespace engine {
class Button;
class Node;
class Sequence;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

class EventDozedoveManager;
class EventDozedoveUI;
class UIManager;

class DozedoveGameSlot : public engine::Component {
public:
    static constexpr int32_t kCovered = -1;
    static constexpr const char* kFlipSound = "event_normal_reward_select";
    static constexpr const char* kFinalSound = "event_final_reward_select";

    engine::Ref<engine::Button> _coverButton, _selectButton;
    engine::Ref<engine::UiImage> _coverImage, _itemIcon;
    engine::Ref<engine::UiText> _costText, _itemCountText;
    engine::TemplateRef _selectionEffectTemplate, _finalSelectionEffectTemplate;
    float _coverDefaultScaleX = 1;
    FIELDS(_coverButton, _selectButton, _coverImage, _itemIcon, _costText, _itemCountText,
           _selectionEffectTemplate, _finalSelectionEffectTemplate, _coverDefaultScaleX)

    void InitSlot(EventDozedoveUI* screen);
    // The tile shows board position `index`; a reward index of -1 covers it.
    void UpdateSlot(int32_t index, int32_t rewardIndex);
    void SetCoverSelect(bool selected);
    bool IsSelected() const;
    bool IsRewarded() const { return _rewardIndex != kCovered; }
    int32_t Index() const { return _index; }
    // Turns the cover `turns` times, edge-on and back, in `flipTime` seconds.
    void FlipCoverImage(int32_t turns, float flipTime);
    void SetCoverOut();
    void SetSelectionEffectActive(bool isActive);
    void SetFinalSelectionEffectActive(bool isActive);
    void SetItemInfo(int32_t rewardIndex);

private:
    void OnEnable() override;
    void OnDisable() override;
    void FindManagers();
    void RestoreCoverScaleIfNeeded();
    void SetButtonActive();
    void SetItemIcon(int32_t rewardIndex);
    void SetItemCount(int32_t rewardIndex);
    void OnClickNormalButton();
    void OnDozedoveSelected();
    engine::Node* Cover() const;
    void SetCoverScaleX(float scaleX);
    void ToggleHighlight(engine::Ref<engine::Node>& effect, const engine::TemplateRef& effectTemplate,
                         const char* sound, bool isActive);

    engine::Ref<EventDozedoveManager> _eventDozedoveManager;
    engine::Ref<UIManager> _uiManager;
    engine::Ref<EventDozedoveUI> _eventDozedoveUI;
    int32_t _index = 0;
    int32_t _rewardIndex = kCovered;
    float _defaultScaleX = 1;
    engine::Ref<engine::Sequence> _flipSequence;
    engine::Ref<engine::Node> _selectionEffectInstance, _finalSelectionEffectInstance;
};

}  // namespace cb
