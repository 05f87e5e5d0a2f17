// The small pieces of the relic screens: a warehouse icon, an equip slot and a relic's card.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"

namespace engine {
class Button;
class Node;
class Slider;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

class RedDotComponent;
class RelicIcon;
class RelicManager;
class StarRatingComponent;
struct RelicData;
struct RelicSaveData;

// One relic of the warehouse: its picture on its grade's frame, level and stars once owned, the
// shards towards its unlock before that.
class RelicDisplayComponent : public engine::Component {
public:
    using ClickHandler = std::function<void(const RelicData*, std::shared_ptr<RelicSaveData>)>;

    engine::Ref<engine::Button> _iconButton;
    engine::Ref<engine::UiImage> _iconImage, _gradeBackground;
    engine::Ref<engine::Node> _equippedOverlay, _levelOverlay, _lockedOverlay;
    engine::Ref<StarRatingComponent> _starOverlay;
    engine::Ref<engine::Slider> _relicFragmentSlider;
    engine::Ref<engine::UiImage> _relicFragmentImage;
    engine::Ref<engine::UiText> _relicFragmentCountText, _relicNameText, _levelText;
    engine::Ref<RedDotComponent> _unlockRedDot;
    FIELDS(_iconButton, _iconImage, _gradeBackground, _equippedOverlay, _levelOverlay, _lockedOverlay,
           _starOverlay, _relicFragmentSlider, _relicFragmentImage, _relicFragmentCountText, _relicNameText,
           _levelText, _unlockRedDot)

    // What the bar of a relic not owned shows: the shards' share of the unlock, or the unlock row's
    // alternative currency when only that is complete.
    struct UnlockProgress {
        float ratio = 0;
        bool byCurrency = false;
    };
    static UnlockProgress ProgressOf(int32_t fragments, int32_t fragmentsNeeded, int32_t currency,
                                     int32_t currencyNeeded);

    void Initialize(const RelicData* row, std::shared_ptr<RelicSaveData> record, ClickHandler onClick);
    void RefreshRedDot();
    int32_t RelicId() const;

private:
    void OnDisable() override;
    void OnClicked();
    void Draw();
    void DrawProgress();

    const RelicData* _relicData = nullptr;
    std::shared_ptr<RelicSaveData> _saveData;
    ClickHandler _onClickIcon;
    engine::Ref<RelicManager> _relicManager;
};

// One of the four equip slots: the relic's picture, or the empty slot.
class RelicEquippedSlotComponent : public engine::Component {
public:
    engine::Ref<engine::Button> _relicIconButton, _emptySlotButton;
    engine::Ref<engine::UiImage> _emptySlotImage, _slotFrame;
    engine::Ref<RelicIcon> _relicIconImage;
    FIELDS(_relicIconButton, _emptySlotButton, _emptySlotImage, _slotFrame, _relicIconImage)

    void Initialize(int32_t slotIndex, std::function<void(int32_t)> onClick);
    void Refresh(const RelicData* row, const RelicSaveData* record);
    int32_t SlotIndex() const { return _slotIndex; }

private:
    void OnDestroy() override { _onSlotClicked = nullptr; }
    void OnClicked();

    int32_t _slotIndex = 0;
    std::function<void(int32_t)> _onSlotClicked;
};

// A relic's card: picture, name in its grade's colour, what it gives, its rank.
class RelicEquippedDescComponent : public engine::Component {
public:
    engine::Ref<engine::UiImage> _iconImage, _iconBG;
    engine::Ref<engine::UiText> _nameText, _descText;
    engine::Ref<StarRatingComponent> _starRating;
    FIELDS(_iconImage, _iconBG, _nameText, _descText, _starRating)

    void Refresh(const RelicData* row, const RelicSaveData* record);

private:
    engine::Ref<RelicManager> _relicManager;
};

}  // namespace cb
