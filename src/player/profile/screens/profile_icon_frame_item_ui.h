// One profile icon or frame in a list: its picture and name, a lock mark while locked, a mark
// while equipped, a selection mark and an optional badge. A tap plays the press feedback and
// hands the entry to its list; the entry never checks the lock itself.
#pragma once
#include <functional>
#include <optional>
#include <string>

#include "core/assets/sprite.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "engine/tasks/task.h"

namespace engine {
class Button;
class Node;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

class RedDotComponent;

class ProfileIconFrameItemUI : public engine::Component {
public:
    using ClickCallback = std::function<void(ProfileIconFrameItemUI*)>;

    engine::Ref<engine::Button> _button;
    engine::Ref<engine::UiImage> iconImage;
    engine::Ref<engine::Node> lockOverlay;
    engine::Ref<engine::Node> equippedOverlay;
    engine::Ref<engine::Node> selectedIndicator;
    engine::Ref<engine::UiText> iconNameText;
    engine::Ref<RedDotComponent> _redDot;
    FIELDS(_button, iconImage, lockOverlay, equippedOverlay, selectedIndicator, iconNameText, _redDot)

    engine::Task<> InitializeAsync(int32_t index, std::optional<Sprite> sprite, std::string resourcePath,
                                   bool isUnlocked, bool isEquipped, std::string unlockDescKey,
                                   std::string nameKey, ClickCallback onClickCallback);
    void SetSelected(bool selected);
    void SetEquipped(bool equipped);
    void SetUnlocked(bool unlocked);
    void RefreshItem(bool isUnlocked, bool isEquipped);
    void SetRedDotNode(const std::string& nodeId);

    int32_t ItemIndex() const { return _itemIndex; }
    bool IsUnlocked() const { return _isUnlocked; }
    bool IsEquipped() const { return _isEquipped; }
    bool IsSelected() const { return _isSelected; }
    const std::string& UnlockDescriptionKey() const { return _unlockDescriptionKey; }
    const std::string& NameKey() const { return _nameKey; }

private:
    void Awake() override;
    void OnDestroy() override { _onItemClicked = nullptr; }
    void SetPicture(const std::optional<Sprite>& sprite, const std::string& path);
    void RefreshVisualState();
    void OnTapped();

    int32_t _itemIndex = 0;
    bool _isUnlocked = false;
    bool _isEquipped = false;
    bool _isSelected = false;
    std::string _nameKey;
    std::string _unlockDescriptionKey;
    ClickCallback _onItemClicked;
};

}  // namespace cb
