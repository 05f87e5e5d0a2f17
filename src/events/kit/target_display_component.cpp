/*
 * Sorts an item type into one of five kinds, switches on the root node for that kind and fills it
 * with the item's picture or box. SetFixed and StartCycle both stop a running cycle first and then
 * go through ShowItem, which records the type, amount and kind that a later tap reads. With two or
 * more targets a detached task waits, shrinks the current root, shows the next target and grows
 * it. StopCycle ends that task through its cancel source and puts the root's scale back.
 */
#include "events/kit/target_display_component.h"

#include <array>
#include <string_view>

#include "core/assets/resource_utility.h"
#include "core/managers/managers.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "engine/templates/component_registry.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_image.h"
#include "meta/minions/minion_manager.h"
#include "meta/minions/minion_preview_renderer.h"
#include "meta/relics/ui/relic_icon.h"
#include "meta/skins/ui/ui_hero_skin_display.h"
#include "meta/skins/unit_skin_manager.h"
#include "player/currency/currency_families.h"
#include "player/currency/currency_manager.h"
#include "player/tables/currency_tables.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/popups/detail/item_detail_popup_ui.h"
#include "ui/widgets/item_display_component.h"

namespace cb {

REGISTER_COMPONENT(TargetDisplayComponent, "_heroSkinRoot", "_heroSkinDisplay", "_unitSkinRoot",
                   "_unitSkinImage", "_minionPreviewRoot", "_minionPreviewRenderer", "_relicIconRoot",
                   "_relicIcon", "_itemDisplay", "_currencyRoot", "_displayButton");

namespace {
// Skins are told by the names of their enumerators, so renaming one, or adding one that starts
// with a prefix listed here, changes how it is shown and which detail a tap opens.
constexpr std::string_view kHeroSkinPrefix = "marine_";
constexpr std::array<std::string_view, 11> kUnitSkinPrefixes = {
    "turret_", "archon_",  "drfrost_", "marauder_", "templer_", "dragoon_",
    "vessel_", "carrier_", "ninja_",   "thor_",     "airman_"};
}  // namespace

// The tests run from cheap to costly: a value range, then name prefixes, then a search of the
// minion table. A type that passes none of them is shown as a currency, and so is a minion's type
// while there is no MinionManager. Only a minion result carries an id; the others keep -1.
TargetDisplayComponent::Detected TargetDisplayComponent::DetectDisplayType(ECurrencyType type) {
    // Relics are told by value, not by name: any enumerator whose number lies between these two,
    // both included, counts as a relic.
    if (type >= ECurrencyType::RelicEpic_piece1001 && type <= ECurrencyType::RelicMythic_piece1011)
        return {ETargetItemType::Relic};
    const std::string name(engine::EnumName(type));
    if (name.starts_with(kHeroSkinPrefix)) return {ETargetItemType::HeroSkin};
    for (std::string_view prefix : kUnitSkinPrefixes)
        if (name.starts_with(prefix)) return {ETargetItemType::UnitSkin};
    if (auto minions = Managers::Find<MinionManager>())
        for (const MinionDataSO* minion : minions->GetAllMinionData())
            if (minion->rankupCurrencyType == type) return {ETargetItemType::Minion, minion->id};
    return {ETargetItemType::Currency};
}

void TargetDisplayComponent::OnEnable() {
    if (_displayButton) _displayButton->OnClick(this, &TargetDisplayComponent::OnDisplayClicked);
}

void TargetDisplayComponent::OnDisable() {
    if (_displayButton) _displayButton->onClick.DisconnectOwner(this);
}

// Currency leaves the switch and shares the last return with values outside the enum. The result
// is null when the layout has no root for the kind.
engine::Node* TargetDisplayComponent::RootOf(ETargetItemType type) const {
    switch (type) {
        case ETargetItemType::HeroSkin:
            return _heroSkinRoot.Get();
        case ETargetItemType::UnitSkin:
            return _unitSkinRoot.Get();
        case ETargetItemType::Minion:
            return _minionPreviewRoot.Get();
        case ETargetItemType::Relic:
            return _relicIconRoot.Get();
        case ETargetItemType::Currency:
            break;
    }
    return _currencyRoot.Get();
}

void TargetDisplayComponent::ShowItem(ECurrencyType type, int amount) {
    for (auto* root : {_heroSkinRoot.Get(), _unitSkinRoot.Get(), _minionPreviewRoot.Get(),
                       _relicIconRoot.Get(), _currencyRoot.Get()})
        if (root) root->SetActive(false);
    // Cleared before the lookup, so a kind without a root leaves no active root behind for
    // StopCycle or SwapAsync to scale. The type, amount and kind are still recorded in that case,
    // and a tap goes by them.
    _currentActiveRoot = {};
    const Detected detected = DetectDisplayType(type);
    _currentCurrencyType = type;
    _currentAmount = amount;
    _currentDisplayType = detected.type;
    engine::Node* root = RootOf(detected.type);
    if (!root) return;
    root->SetActive(true);
    // A cycle leaves the root it moved on from at scale zero, so a later SetFixed of the same kind
    // would show nothing without this reset.
    root->SetLocalScale({1, 1});
    _currentActiveRoot = engine::Ref<engine::Node>(root);
    FillRoot(detected, type, amount);
}

// Puts the item's own picture or box into its kind's root.
void TargetDisplayComponent::FillRoot(const Detected& detected, ECurrencyType type, int amount) {
    switch (detected.type) {
        case ETargetItemType::HeroSkin:
            if (_heroSkinDisplay) _heroSkinDisplay->SetTargetSkin(type);
            break;
        case ETargetItemType::UnitSkin: {
            auto skins = Managers::Find<UnitSkinManager>();
            // The first skin of the group stands for the whole group. If the manager, the image,
            // the group or the idle picture is missing, the image keeps the sprite it had.
            auto group = skins && _unitSkinImage ? skins->GetSkinGroupByCurrencyType(type) : std::nullopt;
            if (group && !group->empty() && group->front())
                if (auto idle = ResourceUtility::GetUnitSkinIdle(group->front()->unitSkinId))
                    _unitSkinImage->SetSprite(idle->path);
            break;
        }
        case ETargetItemType::Minion:
            if (_minionPreviewRenderer && detected.minionId > 0)
                _minionPreviewRenderer->ShowPreview(detected.minionId);
            break;
        case ETargetItemType::Relic: {
            auto wallet = Managers::Find<CurrencyManager>();
            const CurrencyDataSO* row = wallet && _relicIcon ? wallet->GetCurrencyData(type) : nullptr;
            if (row && !row->iconPath.empty())
                if (auto sprite = ResourceUtility::LoadSprite(row->iconPath))
                    _relicIcon->SetSprite(sprite->path);
            break;
        }
        case ETargetItemType::Currency:
            if (_itemDisplay) {
                _itemDisplay->SetupItem(type, amount);
                // The box answers the tap itself.
                _itemDisplay->SetShowDetailPopup(false);
            }
            break;
    }
}

// The cycle has to stop first, or its next step would replace the fixed target.
void TargetDisplayComponent::SetFixed(ECurrencyType type, int amount) {
    StopCycle();
    ShowItem(type, amount);
}

// The pointer is kept, so the list must outlive the cycle. A null or empty list leaves the box as
// it was, and a single target is shown without starting a task. Cycled targets are shown with an
// amount of 0.
void TargetDisplayComponent::StartCycle(const std::vector<ECurrencyType>* targets) {
    StopCycle();
    if (!targets || targets->empty()) return;
    _cycleTargets = targets;
    _currentCycleIndex = 0;
    ShowItem((*targets)[0], 0);
    if (targets->size() < 2) return;
    *_cycleCts = std::make_shared<engine::CancelSource>();
    CycleAsync((*_cycleCts)->Token()).Forget();
}

void TargetDisplayComponent::StopCycle() {
    // Cancelling comes before the tween is killed: if the kill wakes SwapAsync, it finds its token
    // cancelled and does not show another target. The scale is then set by hand, since a tween
    // stopped halfway leaves the root part-sized.
    if (*_cycleCts) {
        (*_cycleCts)->Cancel();
        _cycleCts->reset();
    }
    if (_currentActiveRoot) {
        engine::Tweens::Kill(_currentActiveRoot.Get());
        _currentActiveRoot->SetLocalScale({1, 1});
    }
}

engine::Task<> TargetDisplayComponent::CycleAsync(engine::CancelToken token) {
    try {
        for (;;) {
            co_await engine::RealDelay(_cycleInterval, token);
            if (token.IsCancelled()) co_return;
            // The caller may have emptied its list meanwhile; then there is nothing to go on to.
            if (!_cycleTargets || _cycleTargets->empty()) co_return;
            // The size is read anew each round, so a list that shrank still gives a valid index:
            // at index 4 with 2 targets left, (4 + 1) % 2 gives 1.
            _currentCycleIndex = (_currentCycleIndex + 1) % _cycleTargets->size();
            co_await SwapAsync(_currentCycleIndex, token);
        }
    } catch (const engine::TaskCanceled&) {
    }
}

engine::Task<> TargetDisplayComponent::SwapAsync(size_t index, engine::CancelToken token) {
    if (token.IsCancelled()) co_return;
    if (engine::Node* shown = _currentActiveRoot.Get()) {
        // The node may be destroyed during the tween, so it is reached through a Ref afterwards.
        engine::Ref<engine::Node> held(shown);
        co_await engine::Tweens::ScaleTo(shown, {0, 0}, _tweenDuration)
            ->SetEase(engine::Ease::InBack)
            ->AsTask();
        if (token.IsCancelled()) {
            if (held) held->SetLocalScale({1, 1});
            co_return;
        }
    }
    // The list may have changed during the shrink, so the index is tested again before it is used.
    if (!_cycleTargets || index >= _cycleTargets->size()) co_return;
    ShowItem((*_cycleTargets)[index], 0);
    if (engine::Node* next = _currentActiveRoot.Get()) {
        // ShowItem has just set full scale; the grow has to start from zero.
        next->SetLocalScale({0, 0});
        co_await engine::Tweens::ScaleTo(next, {1, 1}, _tweenDuration)
            ->SetEase(engine::Ease::OutBack)
            ->AsTask();
    }
}

void TargetDisplayComponent::OnDisplayClicked() {
    auto ui = UIManager::Find();
    if (_currentCurrencyType == ECurrencyType::None || !ui) return;
    // A skin box is a currency by kind but has its own popup. Minions and relics open nothing.
    switch (_currentDisplayType) {
        case ETargetItemType::Currency:
            if (IsSkinBoxType(_currentCurrencyType)) {
                ScreenRegistry::ShowByName("SkinBoxDetailPopupUI",
                                           UIParams{_currentCurrencyType, _currentAmount});
            } else {
                ui->Show<ItemDetailPopupUI>({_currentCurrencyType, _currentAmount});
            }
            break;
        case ETargetItemType::HeroSkin:
            ScreenRegistry::ShowByName("HeroSkinDetailPopup", UIParams{_currentCurrencyType});
            break;
        case ETargetItemType::UnitSkin:
            ScreenRegistry::ShowByName("UnitSkinDetailPopup", UIParams{_currentCurrencyType});
            break;
        case ETargetItemType::Minion:
        case ETargetItemType::Relic:
            break;
    }
}

}  // namespace cb
