// One minion in the management list: its icon on its rarity, level and stars when owned, the
// fragment progress toward the unlock when not, the equipped mark and the unlock badge.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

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
struct MinionDataSO;
struct MinionSaveData;

class MinionDisplayIcon : public engine::Component {
public:
    using ClickHandler = std::function<void(const MinionDataSO*, std::shared_ptr<MinionSaveData>)>;
    // Stands in for the unlock price when the minion manager is absent or answers less than 1.
    static constexpr int32_t kFallbackUnlockCost = 10;
    // With fewer star slots than this, DrawStars changes none of them.
    static constexpr size_t kMinStars = 4;

    // These references may be unset: the drawing code tests each before use, so a layout can leave
    // parts out.
    engine::Ref<engine::Button> _button;
    engine::Ref<engine::UiImage> _icon, _rarityBg;
    engine::Ref<engine::Node> _equippedOverlay, _levelOverlay, _lockedOverlay, _starOverlay;
    engine::Ref<engine::UiText> _levelText, _fragmentText;
    engine::Ref<engine::Slider> _fragmentSlider;
    engine::Ref<engine::UiImage> _fragmentCurrencyImage;
    std::vector<engine::Ref<engine::UiImage>> _starImages;
    // Clearing either star sprite name turns star drawing off altogether.
    std::string _starSprite = "Sprites/UI/Minion/star_full";
    std::string _emptyStarSprite = "Sprites/UI/Minion/star_empty";
    engine::Ref<RedDotComponent> _unlockRedDot;
    FIELDS(_button, _icon, _rarityBg, _equippedOverlay, _levelOverlay, _lockedOverlay, _starOverlay,
           _levelText, _fragmentText, _fragmentSlider, _fragmentCurrencyImage, _starImages, _starSprite,
           _emptyStarSprite, _unlockRedDot)

    void Initialize(const MinionDataSO* row, std::shared_ptr<MinionSaveData> entry, ClickHandler onClick);
    int32_t MinionId() const;
    bool IsOwned() const;
    static std::string NodeId(int32_t minionId);

private:
    void OnDisable() override;
    void OnClicked();
    void RegisterBadges();
    void Draw();
    void DrawFragments(bool unlocked);
    void DrawStars(bool unlocked, int32_t rank);

    // Borrowed, not owned: the row must stay valid until OnDisable or the next Initialize replaces
    // it.
    const MinionDataSO* _baseData = nullptr;
    // Shared with the caller, so changes made to the entry are seen by IsOwned at once, but the
    // picture changes only when Draw runs again.
    std::shared_ptr<MinionSaveData> _saveData;
    ClickHandler _onClick;
    // The node that the badge is registered under now, or empty when there is none. It is kept
    // apart from _baseData because a rebind needs the old name after the row has changed.
    std::string _registeredNode;
};

}  // namespace cb
