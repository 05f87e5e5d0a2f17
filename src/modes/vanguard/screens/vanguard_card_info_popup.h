// For the units of one lineup row: the mode's two card functions (with the pass's shortcut to the
// one it sells) and the battle cards its rules switch on, then the others; a card opens its detail.
#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "battle/cards/ui/unit_card_display_data.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "engine/templates/template_ref.h"
#include "modes/vanguard/screens/vanguard_popup_base.h"
#include "modes/vanguard/vanguard_card_info.h"

namespace engine {
class Button;
class Node;
class ScrollView;
class Sequence;
class UiText;
}  // namespace engine

namespace cb {

class VanguardCardFunctionSlot : public engine::Component {
public:
    engine::Ref<engine::UiText> _descriptionText, _activatedText, _acquireText;
    engine::Ref<engine::Node> _activatedBadge;
    engine::Ref<engine::Button> _acquireButton;
    FIELDS(_descriptionText, _activatedText, _acquireText, _activatedBadge, _acquireButton)

    void Bind(const VanguardCardFunctionInfo& info, std::function<void()> onAcquire);

private:
    void Awake() override;
    std::function<void()> _onAcquire;
};

class VanguardCardInfoPopup : public VanguardPopupBase, public ICardDetailDisplay {
public:
    engine::Ref<engine::Node> _popupContainer, _activatedContent, _deactivatedContent;
    engine::Ref<engine::UiText> _titleText;
    engine::Ref<engine::ScrollView> _scrollView;
    engine::Ref<VanguardCardFunctionSlot> _adversitySlot, _initiativeSlot;
    engine::TemplateRef _cardTemplate;
    float _animationDuration = 0.25f;
    // A development aid: sample cards in place of the loadout's.
    bool _useDummy = false;
    FIELDS(_closeButton, _popupContainer, _activatedContent, _deactivatedContent, _titleText, _scrollView,
           _adversitySlot, _initiativeSlot, _cardTemplate, _animationDuration, _useDummy)

    void ShowCardDetail(const UnitCardDisplayData& card) override;
    void OnAcquireFunction(const VanguardCardFunctionInfo& info);
    size_t ActivatedCount() const { return _activated.size(); }
    size_t DeactivatedCount() const { return _deactivated.size(); }

private:
    void OnCreate() override;
    void Opened(const UIParams& params) override;
    void Closed(const UIParams& params) override;
    void OnDestroy() override;
    void BuildFunctions();
    void BuildCards(std::vector<engine::Ref<engine::Node>>& made, engine::Node* parent,
                    const std::vector<const CardDataSO*>& cards);
    void ClearCards();
    void PlayShowAnimation();

    std::unique_ptr<IVanguardCardInfoProvider> _provider;
    std::vector<engine::Ref<engine::Node>> _activated, _deactivated;
    engine::Ref<engine::Sequence> _showSequence;
};

}  // namespace cb
