/*
 * Shows which card functions and battle cards are active for a set of units and which are not.
 * Opening creates a fresh provider, fills the two function rows and both card lists from it,
 * resets the scroll and starts the pop-in animation, so the provider has to exist before any of
 * the build steps run. The card nodes are tracked in two lists, which are emptied on a rebuild and
 * on closing. The running animation is held too, so that replaying, closing or destroying the
 * popup can stop it.
 */
#include "modes/vanguard/screens/vanguard_card_info_popup.h"

#include "battle/cards/ui/card_info_panels.h"
#include "battle/cards/ui/unit_card_item.h"
#include "core/text/localization_manager.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui_text.h"
#include "modes/vanguard/screens/vanguard_shop_popup.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"

namespace cb {

REGISTER_COMPONENT(VanguardCardFunctionSlot, "_activatedText", "_acquireText");
REGISTER_SCREEN(VanguardCardInfoPopup, "_closeButton", "_scrollView");

namespace {

std::string Text(std::string_view key) { return LocalizationManager::GetLocalizedText(key); }

// The number of arguments picks the format call, because each argument is passed separately. With
// args {10, 3} the two-value call receives 10 and 3; a null or empty list gives the plain text.
std::string Described(const VanguardCardFunctionInfo& info) {
    if (!info.descriptionArgs || info.descriptionArgs->empty()) return Text(info.descriptionKey);
    const std::vector<float>& args = *info.descriptionArgs;
    switch (args.size()) {
        case 1:
            return LocalizationManager::GetLocalizedTextFormat(info.descriptionKey, args[0]);
        case 2:
            return LocalizationManager::GetLocalizedTextFormat(info.descriptionKey, args[0], args[1]);
        // Three or more values end up here and only the first three are used, so a fourth is
        // dropped.
        default:
            return LocalizationManager::GetLocalizedTextFormat(info.descriptionKey, args[0], args[1],
                                                               args[2]);
    }
}

}  // namespace

// ---- a function row ----

void VanguardCardFunctionSlot::Awake() {
    if (_acquireButton)
        _acquireButton->onClick.Connect(this, [this] {
            // The callback is looked up at click time, so Bind can replace it without connecting
            // the button again, and a click before the first Bind does nothing.
            if (_onAcquire) _onAcquire();
        });
    if (_activatedText) _activatedText->SetText(Text("activated"));
    if (_acquireText) _acquireText->SetText(Text("guide_quest_shortcut"));
}

void VanguardCardFunctionSlot::Bind(const VanguardCardFunctionInfo& info, std::function<void()> onAcquire) {
    _onAcquire = std::move(onAcquire);
    if (_descriptionText) _descriptionText->SetText(Described(info));
    if (_activatedBadge) _activatedBadge->SetActive(info.isActivated);
    // Badge and button are never shown together: an active function has the badge, an inactive one
    // the button if the pass offers it, and otherwise neither.
    if (_acquireButton) _acquireButton->GetNode()->SetActive(!info.isActivated && info.acquirableViaPass);
}

// ---- the popup ----

void VanguardCardInfoPopup::OnCreate() {
    VanguardPopupBase::OnCreate();
    if (_popupContainer) _popupContainer->SetLocalScale(0);
}

void VanguardCardInfoPopup::Opened(const UIParams& params) {
    VanguardPopupBase::Opened(params);
    const auto* units = params.Get<std::vector<EUnitType>>(0);
    // The provider is rebuilt on each opening, so units from an earlier one do not linger. Without
    // a unit list the real provider gets an empty one.
    if (_useDummy)
        _provider = std::make_unique<VanguardCardInfoProviderStub>();
    else
        _provider = std::make_unique<VanguardCardInfoProvider>(units ? *units : std::vector<EUnitType>{});
    if (_titleText) _titleText->SetText(Text("card_info"));
    BuildFunctions();
    BuildCards(_activated, _activatedContent.Get(), _provider->GetActivatedCards());
    BuildCards(_deactivated, _deactivatedContent.Get(), _provider->GetDeactivatedCards());
    if (_scrollView) {
        // Stopping comes before the reset, or leftover scroll speed could carry the content away
        // from the top again.
        _scrollView->StopMovement();
        if (_scrollView->content) _scrollView->content->SetAnchoredPosition({0, 0});
    }
    PlayShowAnimation();
}

void VanguardCardInfoPopup::Closed(const UIParams& params) {
    if (_showSequence) _showSequence->Kill();
    ClearCards();
    VanguardPopupBase::Closed(params);
}

void VanguardCardInfoPopup::OnDestroy() {
    if (_showSequence) _showSequence->Kill();
}

void VanguardCardInfoPopup::BuildFunctions() {
    const std::vector<VanguardCardFunctionInfo> functions = _provider->GetFunctions();
    // Functions are matched to rows by position: the first goes to the adversity row, the second
    // to the initiative row. With one function the second row is hidden; a third would be ignored.
    VanguardCardFunctionSlot* slots[] = {_adversitySlot.Get(), _initiativeSlot.Get()};
    for (size_t i = 0; i < std::size(slots); ++i) {
        if (!slots[i]) continue;
        slots[i]->GetNode()->SetActive(i < functions.size());
        if (i >= functions.size()) continue;
        // The click callback outlives the local function list, so it captures its own copy of the
        // entry.
        const VanguardCardFunctionInfo info = functions[i];
        slots[i]->Bind(info, [this, info] { OnAcquireFunction(info); });
    }
}

void VanguardCardInfoPopup::ClearCards() {
    for (auto* list : {&_activated, &_deactivated}) {
        for (auto& item : *list)
            if (item) item->Destroy();
        list->clear();
    }
}

void VanguardCardInfoPopup::BuildCards(std::vector<engine::Ref<engine::Node>>& made, engine::Node* parent,
                                       const std::vector<const CardDataSO*>& cards) {
    // Old cards go before the template and parent are checked, so a list that cannot be built ends
    // up empty instead of stale.
    for (auto& item : made)
        if (item) item->Destroy();
    made.clear();
    if (_cardTemplate.Empty() || !parent) return;
    for (const CardDataSO* card : cards) {
        if (!card) continue;
        engine::Node* node = _cardTemplate.Instantiate(parent);
        // Only nodes that were really created are recorded, so the public counts can be lower than
        // the number of cards supplied.
        if (!node) continue;
        if (auto* item = node->GetComponent<UnitCardItem>())
            item->Initialize(UnitCardDisplayData::CreateFromCardData(card, true, 0), this);
        made.emplace_back(node);
    }
}

void VanguardCardInfoPopup::PlayShowAnimation() {
    // A sequence still running would drive the same scale as the new one.
    if (_showSequence) _showSequence->Kill();
    if (!_popupContainer) return;
    engine::Sequence* sequence = engine::Tweens::MakeSequence(this);
    // Unscaled time lets the popup appear at normal speed even while game time is slowed or
    // paused.
    sequence->SetUnscaled(true);
    _popupContainer->SetLocalScale(0);
    // OutBack grows slightly past full size before settling at 1.
    sequence->Join(engine::Tweens::ScaleTo(_popupContainer.Get(), {1, 1}, _animationDuration)
                       ->SetEase(engine::Ease::OutBack));
    _showSequence = engine::Ref<engine::Sequence>(sequence);
}

// As the shared card detail, except that a promotion always opens as a card of its own, also one
// that follows another promotion.
void VanguardCardInfoPopup::ShowCardDetail(const UnitCardDisplayData& card) {
    SelectedCardsInfoPanel::OpenCardDetail(card, false);
}

void VanguardCardInfoPopup::OnAcquireFunction(const VanguardCardFunctionInfo&) {
    ClosePopup();
    engine::Ref<UIManager> ui = UIManager::Find();
    // Without a UI manager, or when the shop does not open, the popup has simply closed.
    if (auto* shop = ui ? ui->Show<VanguardShopPopup>() : nullptr) shop->OpenBattlePassTab();
}

}  // namespace cb
