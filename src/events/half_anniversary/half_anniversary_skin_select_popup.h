// The skin groups the flip board can chase, one item a group with its hero, unit and weapon skins in
// the group's rarity; the player marks one and confirms it, and the manager records the choice.
#pragma once
#include <functional>
#include <optional>
#include <vector>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "engine/templates/template_ref.h"
#include "events/half_anniversary/half_anniversary_records.h"
#include "events/schedule/event_panel.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Button;
class Node;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

class HalfAnniversaryManager;

// One group in the list. It shows whether it is marked but does not decide it: taps go to the
// callback, and the popup answers through SetSelected.
class HalfAnniversarySkinGroupItemComponent : public engine::Component {
public:
    // Marks the group as a whole; the three detail buttons open the popup of a single skin.
    engine::Ref<engine::Button> _button;
    // These two belong to the hero skin; the unit and weapon skins have their own pairs below.
    engine::Ref<engine::UiImage> _skinIcon, _rarityBackground;
    engine::Ref<engine::Button> _detailButton;
    engine::Ref<engine::UiImage> _unitSkinIcon, _unitRarityBackground;
    engine::Ref<engine::Button> _unitDetailButton;
    engine::Ref<engine::UiImage> _weaponSkinIcon, _weaponRarityBackground;
    engine::Ref<engine::Button> _weaponDetailButton;
    engine::Ref<engine::UiText> _nameText, _rarityText;
    engine::Ref<engine::Node> _selectedFrame;
    FIELDS(_button, _skinIcon, _rarityBackground, _detailButton, _unitSkinIcon, _unitRarityBackground,
           _unitDetailButton, _weaponSkinIcon, _weaponRarityBackground, _weaponDetailButton, _nameText,
           _rarityText, _selectedFrame)

    void Setup(const HalfAnniversaryFlipGroupDataData& group,
               std::function<void(const HalfAnniversaryFlipGroupDataData&)> onClick);
    // Changes the frame and nothing else, so it does not call the click callback.
    void SetSelected(bool selected);
    // Empty until Setup has run, so callers test it before reading the index.
    const std::optional<HalfAnniversaryFlipGroupDataData>& Group() const { return _group; }

private:
    // Connects a detail button to the screen registered under the given name and passes it the
    // skin; a null button is skipped.
    void BindDetail(engine::Button* button, const char* popup, ECurrencyType skin);

    // A copy of the row; the click handlers do nothing while it is empty.
    std::optional<HalfAnniversaryFlipGroupDataData> _group;
    std::function<void(const HalfAnniversaryFlipGroupDataData&)> _onClick;
};

// Keeps the player's mark apart from the manager's recorded choice, so closing without confirming
// changes nothing there.
class HalfAnniversarySkinSelectPopupUI : public UIBase, public IEventRelatedUI {
public:
    engine::Ref<engine::Node> _itemContainer;
    engine::TemplateRef _itemTemplate;
    // The two close buttons share one handler.
    engine::Ref<engine::Button> _confirmButton, _closeButton, _backGroundCloseButton;
    engine::Ref<engine::UiText> _selectedNameText;
    FIELDS(_itemContainer, _itemTemplate, _confirmButton, _closeButton, _backGroundCloseButton,
           _selectedNameText)

    const std::vector<engine::Ref<HalfAnniversarySkinGroupItemComponent>>& Items() const { return _items; }

private:
    void OnCreate() override;
    void OnDestroy() override;
    void Opened(const UIParams& params) override;
    // Needs _manager to be set, which Opened makes sure of before the call.
    void BuildList();
    void ClearList();
    void OnItemClicked(const HalfAnniversaryFlipGroupDataData& group);
    // Redraws everything that depends on the mark, so it has to follow each change of
    // _pendingGroup.
    void RefreshSelection();
    void OnConfirmClicked();
    void OnCloseClicked();

    engine::Ref<HalfAnniversaryManager> _manager;
    std::vector<engine::Ref<HalfAnniversarySkinGroupItemComponent>> _items;
    // The group marked but not yet confirmed; empty after each opening that finds the manager.
    std::optional<HalfAnniversaryFlipGroupDataData> _pendingGroup;
};

}  // namespace cb
