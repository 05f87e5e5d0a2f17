/*
 * Shows one entry of the track as a cell with its texts, icon, reward and shortcut button.
 * Initialize binds the cell to an entry index, connects the two taps and ends in Refresh, which
 * chooses between the locked, claimable and claimed looks. A tap on the reward claims it and
 * refreshes; a tap on the shortcut starts the entry's route and closes the screen. The cell keeps
 * only the index and its own claimed flag, and looks the row up again whenever it needs it.
 */
#include "meta/quests/continue/screens/contents_continue_item_ui.h"

#include "core/assets/resource_manager.h"
#include "core/assets/sprite.h"
#include "core/managers/managers.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "lobby/badges/red_dot_manager.h"
#include "lobby/routes/acquisition_route_manager.h"
#include "meta/quests/continue/contents_continue_manager.h"
#include "meta/quests/continue/screens/contents_continue_ui.h"
#include "meta/quests/continue/screens/contents_continue_widgets.h"
#include "player/tables/currency_tables.h"
#include "ui/badges/red_dot_component.h"
#include "ui/framework/ui_manager.h"
#include "ui/widgets/item_display_component.h"

namespace cb {

REGISTER_COMPONENT(ContentsContinueItemUI, "contentIcon", "unlockRewardVfx", "moveToContentButtonText",
                   "lockedDim", "_redDotComponent");

const ContentsContinueDataSO* ContentsContinueItemUI::ContentData() const {
    return contents_continue::FindEntry(_contentIndex);
}

engine::Task<> ContentsContinueItemUI::Initialize(int32_t contentIndex) {
    _contentIndex = contentIndex;
    // The claimed flag is read here and afterwards changes only through this cell's own claim.
    // Refresh follows a new player level, but a claim made elsewhere shows only after another
    // Initialize.
    _isClaimed = contents_continue::IsClaimed(contentIndex);
    const ContentsContinueDataSO* row = ContentData();
    if (!row) co_return;
    contents_continue::ShowEntryTexts(*row, contenTitleText.Get(), unlockLevelText.Get(),
                                      moveToContentButtonText.Get());
    ShowIcon(*row);
    ShowReward(*row);
    if (moveToContentButton) {
        // Initialize may run again on the same cell. Dropping the old connection first keeps one
        // handler, so a single tap does not start the route twice.
        moveToContentButton->onClick.DisconnectOwner(this);
        moveToContentButton->OnClick(this, &ContentsContinueItemUI::OnShortcutClicked);
    }
    Refresh();
}

// The entry's icon at its scale, hidden where it names none or one that does not load.
void ContentsContinueItemUI::ShowIcon(const ContentsContinueDataSO& row) {
    if (!contentIcon) return;
    auto resources = Managers::Find<ResourceManager>();
    const bool hasIcon =
        !row.iconPath.empty() && resources && resources->LoadResource<Sprite>(row.iconPath) != nullptr;
    contentIcon->SetEnabled(hasIcon);
    if (hasIcon) {
        contentIcon->SetSprite(row.iconPath);
        // A scale of zero or less, zero being the row's default, is shown at 1 so the icon does
        // not vanish; 0.8 is used as it is.
        const float scale = row.iconScale > 0 ? row.iconScale : 1;
        contentIcon->GetNode()->SetLocalScale(scale);
    }
}

// The reward's cell, its tap taken here rather than by a detail popup, and the entry's badge on it.
void ContentsContinueItemUI::ShowReward(const ContentsContinueDataSO& row) {
    if (!unlockRewardDisplay) return;
    unlockRewardDisplay->SetupItem(row.currencyType, row.amount);
    unlockRewardDisplay->SetShowDetailPopup(false);
    unlockRewardDisplay->OnItemClicked.DisconnectOwner(this);
    unlockRewardDisplay->OnItemClicked.Connect(this, &ContentsContinueItemUI::OnRewardClicked);
    // The badge found or made on the first pass is kept, so a later Initialize registers that same
    // badge under the new entry's index. That branch passes false because a badge already exists.
    RedDotComponent* badge = _redDotComponent ? _redDotComponent.Get() : nullptr;
    if (!badge)
        badge = contents_continue::RegisterEntryBadge(unlockRewardDisplay->GetNode(), row.index,
                                                      _autoCreateRedDot);
    else
        contents_continue::RegisterEntryBadge(badge->GetNode(), row.index, false);
    _redDotComponent = engine::Ref<RedDotComponent>(badge);
}

// For an entry at level 12, a player at level 10 sees a dimmed reward that takes no tap. At level
// 12 the dim goes, the effect and badge come on and the tap works. After the claim the shortcut
// replaces the reward and the badge goes out. Without a row the level counts as not reached and
// the badge is left alone.
void ContentsContinueItemUI::Refresh() {
    const ContentsContinueDataSO* row = ContentData();
    const bool reached = row && contents_continue::IsLevelReached(row->levelCount);
    if (row) contents_continue::ShowUnlockLine(*row, unlockLevelText.Get());
    // Accepts null, so a layout that lacks one of these parts still refreshes the others.
    auto show = [](engine::Node* node, bool on) {
        if (node) node->SetActive(on);
    };
    engine::Node* cell = unlockRewardDisplay ? unlockRewardDisplay->GetNode() : nullptr;
    engine::Node* shortcut = moveToContentButton ? moveToContentButton->GetNode() : nullptr;
    if (_isClaimed) {
        show(cell, false);
        show(unlockRewardVfx.Get(), false);
        show(shortcut, true);
        show(lockedDim.Get(), false);
    } else {
        show(cell, true);
        if (unlockRewardDisplay) unlockRewardDisplay->SetInteractable(reached);
        show(unlockRewardVfx.Get(), reached);
        show(shortcut, false);
        show(lockedDim.Get(), !reached);
    }
    if (row)
        if (auto badges = Managers::Find<RedDotManager>())
            badges->SetRedDotActive(contents_continue::EntryBadgeId(row->index), !_isClaimed && reached);
}

void ContentsContinueItemUI::OnRewardClicked(ECurrencyType, int) {
    const ContentsContinueDataSO* row = ContentData();
    // The tap's own arguments are ignored; what is claimed comes from the row. A failed claim
    // changes nothing here, so the reward stays open to another tap.
    if (!row || _isClaimed || !contents_continue::ClaimEntry(*row)) return;
    // Must be set before Refresh, which reads this flag and not the manager's set.
    _isClaimed = true;
    Refresh();
}

void ContentsContinueItemUI::OnShortcutClicked() {
    const ContentsContinueDataSO* row = ContentData();
    // Only the first route is used, and it is started without waiting for its end. The screen is
    // hidden even when the entry has no route.
    if (row && !row->routes.empty())
        if (auto routes = Managers::Find<AcquisitionRouteManager>())
            routes->ExecuteAcquisitionRoute(row->routes.front()).Forget();
    if (auto ui = UIManager::Find()) ui->Hide<ContentsContinueUI>();
}

void ContentsContinueItemUI::OnDestroy() {
    // Undoes the connections made in Initialize, so neither widget can call into this cell once it
    // is destroyed.
    if (unlockRewardDisplay) unlockRewardDisplay->OnItemClicked.DisconnectOwner(this);
    if (moveToContentButton) moveToContentButton->onClick.DisconnectOwner(this);
}

}  // namespace cb
