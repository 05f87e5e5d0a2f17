/*
 * Shows the chips of one chest result as cells that pop in one by one, and swaps them for a
 * rerolled set once the player has watched an advert or holds ad removal. Opening and rerolling
 * both go through DisplayGachaResult, which clears the cells, cancels the creation in progress and
 * starts a new one. Each creation's token is linked to the popup's lifetime source, so closing or
 * destroying the popup ends it. Code that resumes after a wait checks that the popup still exists
 * before touching its members.
 */
#include "modes/vanguard/screens/vanguard_gacha_result_popup.h"

#include <algorithm>

#include "core/text/localization_manager.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "engine/tween/tween.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/ui_text.h"
#include "engine/values/composite_format.h"
#include "modes/vanguard/screens/vanguard_chip_selection_popup.h"
#include "modes/vanguard/vanguard_manager.h"
#include "services/adverts/rewarded_ad_manager.h"
#include "services/audio/audio_utils.h"
#include "shop/membership/membership_manager.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"

namespace cb {

REGISTER_SCREEN(VanguardGachaResultPopup);

namespace {

constexpr float kPopSeconds = 0.3f;
constexpr const char* kRerollPlacement = "vanguard_chip_reroll";

// Null while there is no manager, so callers test the result before use.
VanguardChipGachaService* Gacha() {
    engine::Ref<VanguardManager> manager = Managers::Find<VanguardManager>();
    return manager ? manager->ChipGacha() : nullptr;
}

// The layout to rebuild: the highest parent that still lays out or fits its children.
engine::Node* LayoutRoot(engine::Node* area) {
    // The climb stops at the first parent that has neither component: with a grid in a column in a
    // plain node in a list, the column is returned and the list is not reached.
    engine::Node* root = area;
    for (engine::Node* n = area->Parent(); n; n = n->Parent()) {
        const bool lays = n->GetComponent<engine::LayoutGroup>() || n->GetComponent<engine::SizeFitter>();
        if (!lays) break;
        root = n;
    }
    return root;
}

}  // namespace

void VanguardGachaResultPopup::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
    if (_confirmButton) _confirmButton->OnClick(this, &VanguardGachaResultPopup::OnConfirmButtonClicked);
    if (_rerollButton) _rerollButton->onClick.Connect(this, [this] { OnVanguardRerollAsync().Forget(); });
    // Taken here, before any result is shown, because CreateCellsAsync later fits the panel to its
    // rows.
    _panelFit.Capture(_chipsView.Get());
}

void VanguardGachaResultPopup::Opened(const UIParams& params) {
    UIBase::Opened(params);
    // Closed leaves the lifetime source cancelled, so every opening needs a new one; cancelling
    // first also ends work left from an opening that was never closed.
    _lifetime.Get().Cancel();
    _lifetime.Renew();
    _creation.Get().Cancel();
    if (_titleText) _titleText->SetText(LocalizationManager::GetLocalizedText("congratulations"));
    // The chips may stand at any position in the parameters; the first list found is shown and the
    // rest are ignored.
    for (size_t i = 0; i < params.Count(); ++i)
        if (const auto* chips = params.Get<std::vector<Chip>>(i)) {
            DisplayGachaResult(*chips);
            break;
        }
}

void VanguardGachaResultPopup::Closed(const UIParams& params) {
    UIBase::Closed(params);
    _lifetime.Get().Cancel();
    _creation.Get().Cancel();
    ClearCells();
}

void VanguardGachaResultPopup::OnDestroy() {
    _lifetime.Get().Cancel();
    _creation.Get().Cancel();
}

void VanguardGachaResultPopup::OnConfirmButtonClicked() {
    AudioUtils::RequestPlaySFXUnscaled("BottomTab");
    if (auto ui = UIManager::Find()) ui->Hide(this);
}

// A cell leaves the layout at once: it is destroyed only at the frame's end, after the next
// result's first cell has been laid out beside it.
void VanguardGachaResultPopup::ClearCells() {
    for (auto& cell : _cells)
        if (cell) {
            cell->SetActive(false);
            cell->Destroy();
        }
    _cells.clear();
}

void VanguardGachaResultPopup::DisplayGachaResult(std::vector<Chip> chips) {
    // An empty result returns before anything is cleared, so the cells already on show stay.
    if (chips.empty()) return;
    GetNode()->SetActive(true);
    GetNode()->SetAsLastSibling();
    ClearCells();
    // Without this the earlier run would wake from its delay and go on adding its own chips among
    // the new ones.
    _creation.Get().Cancel();
    UpdateVanguardRerollUI();
    DisplayAsync(std::move(chips)).Forget();
}

engine::Task<> VanguardGachaResultPopup::DisplayAsync(std::vector<Chip> chips) {
    // The chips can also be shown without a fresh Opened; a lifetime left cancelled by Closed
    // would then stop the run before its first cell.
    if (_lifetime.Get().Token().IsCancelled()) _lifetime.Renew();
    _creation.Get() = engine::CancelSource::Linked(_lifetime.Get().Token());
    // If run 1 resumes after run 2 has begun, its number no longer equals _run, and the last line
    // of this method leaves run 2's source alone.
    const int run = ++_run;
    engine::CancelToken token = _creation.Get().Token();
    engine::Ref<VanguardGachaResultPopup> self(this);
    try {
        co_await CreateCellsAsync(std::move(chips), token);
    } catch (...) {
        // A run that fails ends without a message; the cells made so far stay.
    }
    if (self && run == _run) _creation.Get().Cancel();
}

// One cell at a time, each popping in after the delay; a destroyed cell is skipped.
engine::Task<> VanguardGachaResultPopup::CreateCellsAsync(std::vector<Chip> chips,
                                                          engine::CancelToken token) {
    engine::Ref<VanguardGachaResultPopup> self(this);
    if (_cellTemplate.Empty() || !_displayArea) co_return;
    if (auto* grid = _displayArea->GetComponent<engine::GridLayout>()) {
        grid->constraint = engine::GridConstraint::FixedColumns;
        // A column count of zero or less in the scene is raised to one.
        grid->count = std::max(1, grid->count);
        // The panel takes the height of every cell to come, so that it does not grow as they pop in.
        const auto shown = std::count_if(chips.begin(), chips.end(), [](const Chip& chip) {
            return VanguardChipPoolTable::Get(chip.chipId);
        });
        _panelFit.FitTo(grid->PreferredHeightFor(static_cast<int>(shown)));
    }
    for (const Chip& chip : chips) {
        if (token.IsCancelled() || !self) co_return;
        const VanguardChipPoolEntry* entry = VanguardChipPoolTable::Get(chip.chipId);
        if (!entry) continue;
        engine::Node* node = _cellTemplate.Instantiate(_displayArea.Get());
        if (!node) continue;
        if (auto* cell = node->GetComponent<VanguardChipSelectionItemUI>())
            cell->Setup(entry, nullptr, false);
        _cells.emplace_back(node);
        // The cell is placed first and then shrunk to nothing, so it already holds its position
        // while it waits for its pop.
        engine::UiLayout::RebuildNow(LayoutRoot(_displayArea.Get()));
        engine::Ref<engine::Node> made(node);
        node->SetLocalScale(0);
        // A cancelled delay ends the run here, with this cell still at scale zero.
        if (!co_await engine::Quietly(engine::Delay(_cellDelay, token))) co_return;
        if (!self) co_return;
        // The cell may have been destroyed during the delay. The tween is unscaled, so the pop
        // also plays while the game's time scale is 0.
        if (made)
            engine::Tweens::ScaleTo(made.Get(), {1, 1}, kPopSeconds)
                ->SetEase(engine::Ease::OutBack)
                ->SetUnscaled(true);
    }
}

void VanguardGachaResultPopup::UpdateVanguardRerollUI() {
    VanguardChipGachaService* gacha = Gacha();
    // With no service the button is disabled rather than hidden.
    if (_rerollButton) _rerollButton->interactable = gacha && gacha->CanRerollLastResult();
    if (!_rerollText) return;
    std::string text = LocalizationManager::GetLocalizedText("card_refresh");
    // A limit of 3 with 1 used reads "(2/3)"; a used count above the limit shows 0, and without a
    // positive limit the label stands alone.
    if (gacha && gacha->RerollLimit() > 0)
        text = engine::Compose("{0} ({1}/{2})", text, std::max(0, gacha->RerollLimit() - gacha->RerollUsed()),
                               gacha->RerollLimit());
    _rerollText->SetText(text);
}

// Pays for the reroll first, by advert or membership, then asks the service for the new entries
// and shows them. Any step that fails leaves the present result on screen.
engine::Task<> VanguardGachaResultPopup::OnVanguardRerollAsync() {
    if (_vanguardRerolling) co_return;
    engine::Ref<VanguardManager> manager = Managers::Find<VanguardManager>();
    if (!manager || !manager->ChipGacha() || !manager->ChipGacha()->CanRerollLastResult()) co_return;
    engine::Ref<VanguardGachaResultPopup> self(this);
    // Set before the first wait, so that a second tap while the advert runs returns at once.
    _vanguardRerolling = true;
    // Resets the flag on every way out, including an exception, and does nothing if the popup is
    // gone by then.
    struct Clear {
        engine::Ref<VanguardGachaResultPopup> popup;
        ~Clear() {
            if (popup) popup->_vanguardRerolling = false;
        }
    } clear{self};
    // The popup, the manager and its service are all tested again, since any of them may have gone
    // during the advert.
    if (!co_await WatchAdForVanguardRerollAsync() || !self || !manager || !manager->ChipGacha()) co_return;
    std::optional<VanguardChipEntries> entries = co_await manager->ChipGacha()->RerollLastResultAsync();
    if (!self || !entries || entries->empty()) co_return;
    std::vector<Chip> chips;
    for (const VanguardChipPoolEntry* entry : *entries)
        if (std::shared_ptr<Chip> chip = VanguardChipFactory::ToChip(entry, 1)) chips.push_back(*chip);
    // Showing the new chips also refreshes the button and its remaining count.
    if (!chips.empty()) DisplayGachaResult(std::move(chips));
}

// True when the reroll may go ahead: at once with ad removal, otherwise after the advert reports
// success. Without an advert manager the answer is false.
engine::Task<bool> VanguardGachaResultPopup::WatchAdForVanguardRerollAsync() {
    if (engine::Ref<MembershipManager> membership = Managers::Find<MembershipManager>();
        membership && membership->HasAdRemoval())
        co_return true;
    engine::Ref<RewardedAdManager> adverts = Managers::Find<RewardedAdManager>();
    if (!adverts) co_return false;
    // The callbacks share ownership of the flags, so one that arrives after this task has ended
    // still writes to live memory.
    auto watched = std::make_shared<bool>(false);
    auto failed = std::make_shared<bool>(false);
    adverts->ShowRewardedAd(kRerollPlacement, [watched] { *watched = true; }, [failed] { *failed = true; });
    while (!*watched && !*failed) co_await engine::NextFrame();
    // Failure outweighs success: if both callbacks have fired, the reroll is refused.
    co_return *watched && !*failed;
}

}  // namespace cb
