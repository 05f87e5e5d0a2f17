// One unit of the duel mode: its picture and name, its four chip sockets (unequip a chip, buy the
// next socket) and the season cards the player owns for it. The hero wears no duel chips.
#pragma once
#include <vector>

#include "battle/cards/ui/unit_card_display_data.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/templates/template_ref.h"
#include "modes/vanguard/screens/vanguard_popup_base.h"

namespace engine {
class Node;
class Sequence;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

class IVanguardChipProvider;
class TopCurrencyBoxComponent;
class VanguardChipSlotDisplay;
enum class EUnitType : int32_t;

class VanguardUnitDetailPopup : public VanguardPopupBase, public ICardDetailDisplay {
public:
    engine::Ref<engine::Node> _popupContainer, _cardContent;
    engine::Ref<engine::UiText> _closeHintText, _unitNameText;
    engine::Ref<TopCurrencyBoxComponent> _topCurrencyBox;
    engine::Ref<engine::UiImage> _unitImage;
    std::vector<engine::Ref<VanguardChipSlotDisplay>> _chipSlots;
    engine::TemplateRef _cardTemplate;
    float _animationDuration = 0.3f;
    FIELDS(_closeButton, _popupContainer, _cardContent, _closeHintText, _unitNameText, _topCurrencyBox,
           _unitImage, _chipSlots, _cardTemplate, _animationDuration)

    EUnitType OwnerKey() const { return _unitType; }
    void ShowCardDetail(const UnitCardDisplayData&) override {}
    void RequestUnlockSlot(int socket);
    engine::Task<> UnequipAsync(int socket);
    size_t CardCount() const { return _cardItems.size(); }

private:
    void OnCreate() override;
    void Opened(const UIParams& params) override;
    void Closed(const UIParams& params) override;
    void OnDestroy() override;
    void RefreshChipLines();
    void BuildCardList();
    void ClearCards();
    void PlayShow();

    EUnitType _unitType{};
    IVanguardChipProvider* _provider = nullptr;
    uint64_t _changedId = 0;
    std::vector<engine::Ref<engine::Node>> _cardItems;
    engine::Ref<engine::Sequence> _showSequence;
};

}  // namespace cb
