#include "modes/vanguard/screens/vanguard_lineup_deploy_popup.h"

#include <algorithm>

#include "battle/enemies/enemy_data_so.h"
#include "battle/flow/stage/vanguard_stage_play_service.h"
#include "core/assets/resource_manager.h"
#include "core/assets/resource_utility.h"
#include "core/text/localization_manager.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/pointer_event.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "engine/values/composite_format.h"
#include "engine/values/enum_names.h"
#include "engine/values/invariant_text.h"
#include "modes/vanguard/chips/vanguard_chip_service.h"
#include "modes/vanguard/screens/vanguard_hint_popup.h"
#include "modes/vanguard/screens/vanguard_lineup_row.h"
#include "modes/vanguard/screens/vanguard_stage_resist_tooltip.h"
#include "modes/vanguard/screens/vanguard_unit_icon_slot.h"
#include "modes/vanguard/vanguard_manager.h"
#include "player/currency/currency_manager.h"
#include "services/audio/audio_utils.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_event_handler.h"
#include "ui/framework/ui_manager.h"
#include "ui/popups/server_loading_popup_ui.h"
#include "ui/popups/toast_manager.h"
#include "ui/widgets/text/input_dismiss_tooltip.h"

namespace cb {

REGISTER_SCREEN(VanguardLineupDeployPopup, "_closeButton", "_guideText", "_dragGhostLayer");

namespace {

constexpr float kToastSeconds = 2;
constexpr const char* kClickSound = "ButtonClick";
// The one handler of each pointer kind that the popup puts on a cell or a grid unit.
constexpr int kHandlerId = 1;

std::string Text(std::string_view key) { return LocalizationManager::GetLocalizedText(key); }

void Toast(std::string_view key) { ToastManager::ShowToast(Text(key), kToastSeconds, ToastType::Default); }

void PlayClick() { AudioUtils::RequestPlaySFXUnscaled(kClickSound); }

// Sets the only handler of a pointer kind, so that wiring again at a later opening replaces it.
void Wire(engine::Node* node, UIEvent kind, const void* owner,
          std::function<void(engine::PointerEvent&)> call) {
    auto* handler = node->GetOrAddComponent<UIEventHandler>();
    std::vector<UIEventHandler::Handler>* list = nullptr;
    switch (kind) {
        case UIEvent::Click:
            list = &handler->OnClickEvent();
            break;
        case UIEvent::BeginDrag:
            list = &handler->OnBeginDragEvent();
            break;
        case UIEvent::Drag:
            list = &handler->OnDragEvent();
            break;
        default:
            list = &handler->OnEndDragEvent();
            break;
    }
    list->assign(1, UIEventHandler::Handler{owner, kHandlerId, std::move(call)});
}

// The carried copy sits at the pointer: a point-anchored rectangle placed from its parent's corner.
void PlaceAtPointer(engine::Node* node, engine::Vec2 point) {
    auto* rect = node->GetComponent<engine::RectTransform>();
    auto* parent = node->Parent() ? node->Parent()->GetComponent<engine::RectTransform>() : nullptr;
    if (!rect || !parent) return;
    const engine::Rect area = parent->WorldRect();
    const engine::Vec2 scale = node->Parent()->LossyScale();
    rect->SetAnchors({0, 0}, {0, 0});
    rect->SetPivot({0.5f, 0.5f});
    rect->SetAnchoredPosition({(point.x - area.x) / (scale.x == 0 ? 1 : scale.x),
                               (point.y - area.y) / (scale.y == 0 ? 1 : scale.y)});
}

}  // namespace

// ---- opening and closing ----

void VanguardLineupDeployPopup::Opened(const UIParams& params) {
    VanguardPopupBase::Opened(params);
    _manager = Managers::Find<VanguardManager>();
    _currencyManager = Managers::Find<CurrencyManager>();
    _deployProvider = _manager ? _manager->DeployProvider() : nullptr;
    _chipProvider = _manager && _manager->ChipService()
                        ? static_cast<IVanguardChipProvider*>(_manager->ChipService())
                        : &VanguardChipProviderStub::Shared();
    _chipChangedId = _chipProvider->OnChanged().Connect(this, &VanguardLineupDeployPopup::RefreshSlots);
    _committing = false;
    if (_guideText) _guideText->SetText(Text("vanguard_deploy_drag_hint"));
    BuildSlotViews();
    WireSlots();
    RefreshSlots();
    LoadEnemyPreviewAsync().Forget();
    BuildUnitGrid();
    RefreshGridAvailability();
    DestroyGhost();
}

void VanguardLineupDeployPopup::Closed(const UIParams& params) {
    if (_chipProvider) _chipProvider->OnChanged().Disconnect(_chipChangedId);
    _chipProvider = nullptr;
    if (_enemyResistTooltip) _enemyResistTooltip->HideImmediate();
    ClearUnitGrid();
    DestroyGhost();
    _dragging = false;
    VanguardPopupBase::Closed(params);
}

void VanguardLineupDeployPopup::ClosePopup() {
    if (_committing) return;
    CommitAndCloseAsync().Forget();
}

void VanguardLineupDeployPopup::HideThis() {
    if (_uiManager) _uiManager->Hide(this, UIParams{});
}

// Only this way of closing saves the lineup; the popup stays open when the save cannot be made.
engine::Task<> VanguardLineupDeployPopup::CommitAndCloseAsync() {
    engine::Ref<VanguardLineupDeployPopup> self(this);
    if (!_deployProvider) {
        HideThis();
        co_return;
    }
    _committing = true;
    bool committed = false;
    ServerLoadingPopupUI::Show(Text("loading"));
    try {
        committed = co_await _deployProvider->CommitAsync();
    } catch (...) {
        ServerLoadingPopupUI::Hide();
        if (self) _committing = false;
        throw;
    }
    ServerLoadingPopupUI::Hide();
    if (!self) co_return;
    _committing = false;
    if (committed)
        HideThis();
    else
        Toast("maintenance_message");
}

// ---- the cells ----

void VanguardLineupDeployPopup::BuildSlotViews() {
    if (!_slotViews.empty()) return;
    for (size_t r = 0; r < _rows.size(); ++r) {
        VanguardLineupRow* row = _rows[r].Get();
        if (!row) continue;
        const auto& cells = row->Slots();
        for (size_t j = 0; j < cells.size(); ++j) {
            engine::RectTransform* cell = cells[j].Get();
            if (!cell) continue;
            engine::Node* node = cell->GetNode();
            auto* image = node->GetComponent<engine::UiImage>();
            if (!image) {
                image = node->AddComponent<engine::UiImage>();
                image->color = engine::Color{1, 1, 1, 0};
            }
            image->raycastTarget = true;
            SlotView view;
            view.container = engine::Ref<engine::RectTransform>(cell);
            view.group = engine::Ref<engine::UiGroup>(node->GetOrAddComponent<engine::UiGroup>());
            if (engine::Node* icon =
                    _unitIconTemplate.Empty() ? nullptr : _unitIconTemplate.Instantiate(node)) {
                if (auto* rect = icon->GetComponent<engine::RectTransform>()) {
                    rect->SetAnchors({0, 0}, {1, 1});
                    rect->SetSizeDelta({0, 0});
                    rect->SetAnchoredPosition({0, 0});
                }
                icon->SetName("Unit");
                icon->SetActive(false);
                view.icon = engine::Ref<VanguardUnitIconSlot>(icon->GetComponent<VanguardUnitIconSlot>());
            }
            _slotViews[static_cast<int>(r) * Columns + static_cast<int>(j)] = std::move(view);
        }
    }
}

void VanguardLineupDeployPopup::WireSlots() {
    for (auto& [index, view] : _slotViews) {
        engine::Node* node = view.container ? view.container->GetNode() : nullptr;
        if (!node) continue;
        const int slot = index;
        Wire(node, UIEvent::Click, this, [this, slot](engine::PointerEvent&) {
            auto found = _slotViews.find(slot);
            if (found != _slotViews.end() && !found->second.unlocked) RequestUnlockSlot(slot);
        });
        Wire(node, UIEvent::BeginDrag, this, [this, slot](engine::PointerEvent& e) {
            if (!_deployProvider) return;
            if (std::optional<EUnitType> unit = _deployProvider->GetSlotUnit(slot)) BeginDrag(*unit, slot, e);
        });
        Wire(node, UIEvent::Drag, this, [this](engine::PointerEvent& e) { OnDrag(e); });
        Wire(node, UIEvent::EndDrag, this, [this](engine::PointerEvent& e) { OnDrop(e); });
    }
    for (size_t r = 0; r < _rows.size(); ++r) {
        VanguardLineupRow* row = _rows[r].Get();
        if (!row) continue;
        const int rowIndex = static_cast<int>(r);
        row->OnCardInfoClicked = [this, rowIndex] { OpenRowCardInfo(rowIndex); };
        row->OnEnemyClicked = [this, rowIndex, row] {
            engine::UiImage* icon = row->EnemyIcon();
            ShowEnemyResistTooltipAsync(rowIndex, engine::Ref<engine::Node>(icon ? icon->GetNode() : nullptr))
                .Forget();
        };
    }
}

// A locked cell never shows what is stored for it, though that unit still counts as deployed.
void VanguardLineupDeployPopup::RefreshSlots() {
    if (!_chipProvider) return;
    for (auto& [index, view] : _slotViews) {
        view.unlocked = _chipProvider->IsSlotUnlocked(EVanguardChipKind::Exclusive, index);
        if (view.group) view.group->alpha = view.unlocked ? 1 : LockedSlotAlpha;
        std::optional<EUnitType> unit =
            view.unlocked && _deployProvider ? _deployProvider->GetSlotUnit(index) : std::nullopt;
        if (unit != view.shownUnit) {
            view.shownUnit = unit;
            if (view.icon) {
                view.icon->GetNode()->SetActive(unit.has_value());
                if (unit) view.icon->Setup(engine::EnumName(*unit));
            }
        }
        const size_t row = static_cast<size_t>(index / Columns);
        if (row < _rows.size() && _rows[row]) _rows[row]->SetSlotLocked(index % Columns, !view.unlocked);
    }
}

// ---- the unit grid ----

void VanguardLineupDeployPopup::ClearUnitGrid() {
    for (auto& [unit, item] : _unitItems)
        if (item) item->Destroy();
    _unitItems.clear();
    _hiddenGridItem = {};
}

void VanguardLineupDeployPopup::BuildUnitGrid() {
    ClearUnitGrid();
    if (_unitIconTemplate.Empty() || !_unitGridContent || !_deployProvider) return;
    const std::vector<EUnitType> units = _deployProvider->GetAvailableUnits();
    for (size_t i = 0; i < units.size(); ++i) {
        const EUnitType unit = units[i];
        engine::Node* item = _unitIconTemplate.Instantiate(_unitGridContent.Get());
        if (!item) continue;
        item->SetName(engine::EnumName(unit));
        auto* icon = item->GetComponent<VanguardUnitIconSlot>();
        if (icon) icon->Setup(engine::EnumName(unit));
        Wire(item, UIEvent::Click, this, [this, unit](engine::PointerEvent&) { OnUnitClicked(unit); });
        Wire(item, UIEvent::BeginDrag, this,
             [this, unit](engine::PointerEvent& e) { BeginDrag(unit, -1, e); });
        Wire(item, UIEvent::Drag, this, [this](engine::PointerEvent& e) { OnDrag(e); });
        Wire(item, UIEvent::EndDrag, this, [this](engine::PointerEvent& e) { OnDrop(e); });
        if (icon) icon->SetWobble(true, WobbleStagger * static_cast<float>(i));
        _unitItems.emplace_back(unit, engine::Ref<engine::Node>(item));
    }
}

bool VanguardLineupDeployPopup::IsDeployedInAnyCell(EUnitType unit) const {
    if (!_deployProvider) return false;
    return std::any_of(_slotViews.begin(), _slotViews.end(),
                       [&](const auto& view) { return _deployProvider->GetSlotUnit(view.first) == unit; });
}

void VanguardLineupDeployPopup::RefreshGridAvailability() {
    for (auto& [unit, item] : _unitItems)
        if (item) item->SetActive(!IsDeployedInAnyCell(unit));
}

// ---- taps ----

int VanguardLineupDeployPopup::FindTapTarget() const {
    if (!_deployProvider || !_chipProvider || _rows.empty()) return -1;
    const int cells = static_cast<int>(_rows.size()) * Columns;
    for (int index = 0; index < cells; ++index) {
        auto view = _slotViews.find(index);
        if (view == _slotViews.end()) continue;
        if (_chipProvider->IsSlotUnlocked(EVanguardChipKind::Exclusive, index) &&
            !_deployProvider->GetSlotUnit(index))
            return index;
    }
    return -1;
}

void VanguardLineupDeployPopup::OnUnitClicked(EUnitType unit) {
    const int target = FindTapTarget();
    if (target < 0) return Toast("ARK_CARD_DESC_3");
    AssignUnit(target, unit);
}

// ---- drag and drop ----

void VanguardLineupDeployPopup::BeginDrag(EUnitType unit, int sourceSlotIndex, engine::PointerEvent& event) {
    _dragSourceSlotIndex = sourceSlotIndex;
    _draggingUnit = unit;
    _dragging = true;
    engine::Node* dragged = event.dragged.Get();
    if (sourceSlotIndex < 0 && dragged) {
        // The grid closes the gap while its unit is carried.
        auto* group = dragged->GetOrAddComponent<engine::UiGroup>();
        group->alpha = 0;
        group->blocksRaycasts = false;
        dragged->GetOrAddComponent<engine::LayoutElement>()->ignoreLayout = true;
        _hiddenGridItem = engine::Ref<engine::Node>(dragged);
    }
    CreateGhost(unit, dragged, event);
}

void VanguardLineupDeployPopup::CreateGhost(EUnitType unit, engine::Node* dragged,
                                            const engine::PointerEvent& event) {
    DestroyGhost();
    if (_unitIconTemplate.Empty()) return;
    engine::Node* parent = _dragGhostLayer ? _dragGhostLayer.Get() : GetNode();
    engine::Node* ghost = _unitIconTemplate.Instantiate(parent);
    if (!ghost) return;
    ghost->SetName("DragGhost");
    if (auto* icon = ghost->GetComponent<VanguardUnitIconSlot>()) icon->Setup(engine::EnumName(unit));
    std::vector<engine::Graphic*> graphics;
    ghost->GetComponentsInChildren(graphics, true);
    for (engine::Graphic* graphic : graphics) graphic->raycastTarget = false;
    auto* rect = ghost->GetComponent<engine::RectTransform>();
    auto* from = dragged ? dragged->GetComponent<engine::RectTransform>() : nullptr;
    if (rect && from) rect->SetSizeDelta(from->Size());
    PlaceAtPointer(ghost, event.position);
    _dragGhost = engine::Ref<engine::Node>(ghost);
}

void VanguardLineupDeployPopup::MoveGhost(const engine::PointerEvent& event) {
    if (_dragGhost) PlaceAtPointer(_dragGhost.Get(), event.position);
}

void VanguardLineupDeployPopup::DestroyGhost() {
    if (_dragGhost) _dragGhost->Destroy();
    _dragGhost = {};
}

void VanguardLineupDeployPopup::OnDrag(engine::PointerEvent& event) {
    if (_dragging) MoveGhost(event);
}

int VanguardLineupDeployPopup::FindDropTarget(const engine::PointerEvent& event) const {
    for (const engine::EventSystem::Hit& hit : engine::EventSystem::Get().RaycastAll(event.position))
        for (engine::Node* n = hit.node; n; n = n->Parent())
            for (const auto& [index, view] : _slotViews)
                if (view.container && view.container->GetNode() == n) return index;
    return -1;
}

void VanguardLineupDeployPopup::OnDrop(engine::PointerEvent& event) {
    if (!_dragging) return;
    _dragging = false;
    DestroyGhost();
    const int target = FindDropTarget(event);
    const int source = _dragSourceSlotIndex;
    if (target < 0) {
        if (source >= 0) UnequipSlot(source);
    } else if (auto view = _slotViews.find(target); view != _slotViews.end() && !view->second.unlocked) {
        Toast("vanguard_slot_locked");
    } else if (source < 0) {
        AssignUnit(target, _draggingUnit);
    } else {
        SwapSlots(source, target);
    }
    _dragSourceSlotIndex = -1;
    RestoreHiddenGridItem();
    RefreshGridAvailability();
}

void VanguardLineupDeployPopup::RestoreHiddenGridItem() {
    if (engine::Node* item = _hiddenGridItem.Get()) {
        if (auto* group = item->GetComponent<engine::UiGroup>()) {
            group->alpha = 1;
            group->blocksRaycasts = true;
        }
        if (auto* layout = item->GetComponent<engine::LayoutElement>()) layout->ignoreLayout = false;
    }
    _hiddenGridItem = {};
}

// ---- editing ----

void VanguardLineupDeployPopup::AssignUnit(int target, EUnitType unit) {
    if (!_deployProvider) return;
    for (const auto& [index, view] : _slotViews)
        if (index != target && _deployProvider->GetSlotUnit(index) == unit)
            _deployProvider->SetSlotUnit(index, std::nullopt);
    _deployProvider->SetSlotUnit(target, unit);
    PlayClick();
    RefreshSlots();
    RefreshGridAvailability();
}

void VanguardLineupDeployPopup::SwapSlots(int a, int b) {
    if (!_deployProvider || a == b) return;
    const std::optional<EUnitType> unitA = _deployProvider->GetSlotUnit(a);
    const std::optional<EUnitType> unitB = _deployProvider->GetSlotUnit(b);
    _deployProvider->SetSlotUnit(b, unitA);
    _deployProvider->SetSlotUnit(a, unitB);
    PlayClick();
    RefreshSlots();
}

void VanguardLineupDeployPopup::UnequipSlot(int index) {
    if (!_deployProvider || !_deployProvider->GetSlotUnit(index)) return;
    _deployProvider->SetSlotUnit(index, std::nullopt);
    PlayClick();
    RefreshSlots();
    RefreshGridAvailability();
}

// ---- buying a cell ----

void VanguardLineupDeployPopup::RequestUnlockSlot(int index) {
    if (!_chipProvider) return;
    const int32_t cost = _chipProvider->GetSlotUnlockCost(EVanguardChipKind::Exclusive, index);
    if (cost > 0) {
        const int32_t owned =
            _currencyManager ? _currencyManager->GetCurrency(ECurrencyType::VanguardStandardDS) : 0;
        if (owned < cost) return Toast("insufficient_currency");
        engine::Ref<VanguardLineupDeployPopup> self(this);
        VanguardHintPopup::Confirm(
            LocalizationManager::GetLocalizedTextFormat("vanguard_unlock_confirm_desc", cost),
            [self, index] {
                if (self) self->UnlockSlotAsync(index).Forget();
            },
            std::nullopt);
    } else if (cost < 0) {
        Toast("vanguard_slot_locked");
    }
}

engine::Task<> VanguardLineupDeployPopup::UnlockSlotAsync(int index) {
    IVanguardChipProvider* chips = _chipProvider;
    if (!chips) co_return;
    ServerLoadingPopupUI::Show(Text("loading"));
    try {
        co_await chips->UnlockSlotAsync(EVanguardChipKind::Exclusive, index);
    } catch (...) {
        ServerLoadingPopupUI::Hide();
        throw;
    }
    ServerLoadingPopupUI::Hide();
}

// ---- a row's cards and its enemy ----

void VanguardLineupDeployPopup::OpenRowCardInfo(int row) {
    std::vector<EUnitType> units;
    if (_deployProvider)
        for (int column = 0; column < Columns; ++column)
            if (std::optional<EUnitType> unit = _deployProvider->GetSlotUnit(row * Columns + column);
                unit && std::find(units.begin(), units.end(), *unit) == units.end())
                units.push_back(*unit);
    if (units.empty()) return Toast("vanguard_no_deployed_unit");
    ScreenRegistry::ShowByName("VanguardCardInfoPopup", UIParams{units});
}

engine::Task<> VanguardLineupDeployPopup::LoadEnemyPreviewAsync() {
    engine::Ref<VanguardLineupDeployPopup> self(this);
    engine::Ref<ResourceManager> resources = Managers::Find<ResourceManager>();
    if (_rows.empty() || !_manager || !resources) co_return;
    const std::vector<int32_t> stages = _manager->GetMatchStageIds();
    for (size_t r = 0; r < _rows.size(); ++r) {
        if (!self) co_return;
        engine::UiImage* icon = _rows[r] ? _rows[r]->EnemyIcon() : nullptr;
        if (!icon) continue;
        int32_t enemyId = 0;
        if (r < stages.size()) {
            const std::vector<int32_t> enemies = VanguardStagePlayService::GetStageEnemyIds(stages[r]);
            enemyId = enemies.empty() ? 0 : enemies.front();
        }
        if (enemyId <= 0) {
            icon->SetEnabled(false);
            continue;
        }
        std::shared_ptr<EnemyDataSO> enemy = co_await resources->LoadResourceAsync<EnemyDataSO>(
            engine::Compose("ScriptableObjects/EnemyData/{0}", enemyId));
        if (!self || !_rows[r]) co_return;
        icon = _rows[r]->EnemyIcon();
        if (!icon) continue;
        std::optional<Sprite> sprite;
        if (enemy && !enemy->snakeType.empty())
            sprite = ResourceUtility::LoadSprite("Sprites/Snake/Normal/" +
                                                 engine::AsciiLower(enemy->snakeType) + "_head_Lv1");
        if (sprite) icon->SetSprite(sprite->path);
        icon->SetEnabled(sprite.has_value());
    }
}

engine::Task<> VanguardLineupDeployPopup::ShowEnemyResistTooltipAsync(int row,
                                                                      engine::Ref<engine::Node> anchor) {
    engine::Ref<VanguardLineupDeployPopup> self(this);
    if (!_enemyResistTooltip && !_tooltipTemplate.Empty())
        if (engine::Node* made = _tooltipTemplate.Instantiate(GetNode()))
            _enemyResistTooltip = engine::Ref<InputDismissTooltip>(made->GetComponent<InputDismissTooltip>());
    if (!_enemyResistTooltip) co_return;
    const std::string message = co_await VanguardStageResistTooltip::BuildRoundMessageAsync(row);
    if (!self || !_enemyResistTooltip || message.empty()) co_return;
    _enemyResistTooltip->Show(message, anchor.Get());
}

}  // namespace cb
