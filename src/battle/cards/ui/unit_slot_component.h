// One of the five unit slots above a card offer: the unit's icon, its in-battle rank and its
// progress toward the next promotion, with a button for its combo cards and one for its chosen
// cards. It shows what its owner hands it and reports presses by slot index.
#pragma once
#include <array>
#include <functional>
#include <optional>
#include <string>

#include "core/data/shared_enums.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "engine/scene/node.h"

namespace engine {
class Button;
class UiGroup;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

class UnitSlotComponent : public engine::Component {
public:
    engine::Ref<engine::Node> _unitPresentContainer;
    engine::Ref<engine::Node> _unitAbsentContainer;
    engine::Ref<engine::Button> _combineInfoButton;
    engine::Ref<engine::Button> _selectedCardsInfoButton;
    engine::Ref<engine::UiImage> _unitIcon;
    engine::Ref<engine::UiText> _rankText;
    engine::Ref<engine::UiImage> _selectionStatusImage;
    // Entries 0 to 3: progress within a rank; entry 4: the unit has all its cards.
    std::vector<std::string> _selectionStatusSprites = std::vector<std::string>(5);
    engine::Ref<engine::UiGroup> _hoverCanvasGroup;
    std::string _particleEffectPrefab;  // template name of the burst
    FIELDS(_unitPresentContainer, _unitAbsentContainer, _combineInfoButton, _selectedCardsInfoButton,
           _unitIcon, _rankText, _selectionStatusImage, _selectionStatusSprites, _hoverCanvasGroup,
           _particleEffectPrefab)

    using SlotCallback = std::function<void(int32_t)>;
    void Initialize(int32_t slotIndex, SlotCallback onSlotClicked, SlotCallback onSelectedCardsInfoClicked);
    void SetEmptyState();
    void SetUnitInfo(EUnitType unitType, int32_t currentRank, int32_t selectionCount, bool isArkMode);
    void PlayPaticle();
    void UpdateSelectionCount(int32_t selectionCount);
    void SetHoverState(bool hovering);
    void OnSlotClicked();
    void OnSelectedCardsInfoClicked();

    std::optional<EUnitType> UnitType() const { return _unitType; }
    int32_t CurrentRank() const { return _currentRank; }
    int32_t SelectionCount() const { return _selectionCount; }
    bool HasUnit() const { return _hasUnit; }
    int32_t SlotIndex() const { return _slotIndex; }
    engine::Node* ParticleInstance() const { return _particleEffectInstance.Get(); }

    // Which progress picture a count shows: count mod 4, and the finished picture at 12 and more
    // outside the Ark when the layout has it.
    static size_t StatusPictureIndex(int32_t selectionCount, size_t pictureCount, bool isArkMode,
                                     bool finishedPicturePresent);

private:
    void Awake() override;
    void OnDestroy() override;
    void UpdateContainers();
    void DrawUnit();
    void DrawSelectionStatus();
    void HideParticle();

    std::optional<EUnitType> _unitType;
    int32_t _currentRank = 0;
    int32_t _selectionCount = 0;
    bool _hasUnit = false;
    bool _isArkMode = false;
    int32_t _slotIndex = 0;
    SlotCallback _onSlotClicked;
    SlotCallback _onSelectedCardsInfoClicked;
    engine::Ref<engine::Node> _particleEffectInstance;
};

}  // namespace cb
