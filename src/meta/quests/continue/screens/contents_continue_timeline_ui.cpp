/*
 * Builds the track as level sections filled with cards, afresh on each opening. The screen groups
 * the manager's rows by level, instantiates a section per group and awaits its Initialize, which
 * does the same with one card per content index. Cards keep the index and look the row up whenever
 * they need it. A tap on claim goes through contents_continue::ClaimEntry; on success _isClaimed
 * turns true and Refresh swaps the claim button for the shortcut.
 */
#include "meta/quests/continue/screens/contents_continue_timeline_ui.h"

#include "core/managers/managers.h"
#include "core/text/localization_manager.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/templates/template_library.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "lobby/badges/red_dot_manager.h"
#include "lobby/routes/acquisition_route_manager.h"
#include "meta/quests/continue/contents_continue_manager.h"
#include "meta/quests/continue/screens/contents_continue_widgets.h"
#include "player/profile/player_data_manager.h"
#include "player/tables/currency_tables.h"
#include "ui/badges/red_dot_component.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/widgets/item_display_component.h"

namespace cb {

REGISTER_SCREEN(ContentsContinueTimelineUI);
// The quoted strings repeat member names as text, so renaming one of these members means changing
// it here too. The code tests each of them for null before use.
REGISTER_COMPONENT(ContentsContinueLevelSectionUI, "staticUpperLineImage", "underLineImage",
                   "upperLineImage");
REGISTER_COMPONENT(ContentsContinueCardUI, "claimButtonClaimed", "claimButtonText", "moveToContentButtonText",
                   "_redDotComponent");

namespace {
constexpr std::string_view kLevelTextKey = "contents_continue_level";
}  // namespace

// ---------------------------------------------------------------- the card

const ContentsContinueDataSO* ContentsContinueCardUI::ContentData() const {
    return contents_continue::FindEntry(_contentIndex);
}

// The claimed state is read from the track here, so a claim made elsewhere shows after the next
// Initialize. Without a row for the index, it returns before any text, badge or button is touched.
engine::Task<> ContentsContinueCardUI::Initialize(int32_t contentIndex) {
    _contentIndex = contentIndex;
    _isClaimed = contents_continue::IsClaimed(contentIndex);
    const ContentsContinueDataSO* row = ContentData();
    if (!row) co_return;
    contents_continue::ShowEntryTexts(*row, contenTitleText.Get(), unlockLevelText.Get(),
                                      moveToContentButtonText.Get());
    if (claimButtonText) claimButtonText->SetText(LocalizationManager::GetLocalizedText("claim_button"));
    if (unlockRewardDisplay) unlockRewardDisplay->SetupItem(row->currencyType, row->amount);
    if (claimButton) {
        // A badge wired in the template decides the node; otherwise the claim button carries it.
        // The result is null when that node has no badge component and _autoCreateRedDot is off.
        RedDotComponent* badge = _redDotComponent ? _redDotComponent.Get() : nullptr;
        badge = contents_continue::RegisterEntryBadge(badge ? badge->GetNode() : claimButton->GetNode(),
                                                      row->index, _autoCreateRedDot);
        _redDotComponent = engine::Ref<RedDotComponent>(badge);
        // Drops this card's earlier handler first; a second Initialize would otherwise leave two,
        // and one tap would run the claim twice.
        claimButton->onClick.DisconnectOwner(this);
        claimButton->OnClick(this, &ContentsContinueCardUI::OnClaimClicked);
    }
    if (moveToContentButton) {
        moveToContentButton->onClick.DisconnectOwner(this);
        moveToContentButton->OnClick(this, &ContentsContinueCardUI::OnShortcutClicked);
    }
    Refresh();
}

// Two flags give three looks: unclaimed and not reached covers the claim button with
// claimButtonClaimed, unclaimed and reached bares it and lights the red dot, claimed leaves the
// shortcut. For a level 10 entry and a player at 9, the cover is on and the dot off.
void ContentsContinueCardUI::Refresh() {
    const ContentsContinueDataSO* row = ContentData();
    const bool reached = row && contents_continue::IsLevelReached(row->levelCount);
    if (row) contents_continue::ShowUnlockLine(*row, unlockLevelText.Get());
    if (claimButton) claimButton->GetNode()->SetActive(!_isClaimed);
    if (moveToContentButton) moveToContentButton->GetNode()->SetActive(_isClaimed);
    if (claimButtonClaimed) claimButtonClaimed->SetActive(!_isClaimed && !reached);
    if (row)
        if (auto badges = Managers::Find<RedDotManager>())
            badges->SetRedDotActive(contents_continue::EntryBadgeId(row->index), !_isClaimed && reached);
}

void ContentsContinueCardUI::OnClaimClicked() {
    const ContentsContinueDataSO* row = ContentData();
    if (!row || !contents_continue::ClaimEntry(*row)) return;
    _isClaimed = true;
    Refresh();
}

// Follows the row's first route. Without routes the tap does nothing and the timeline stays open;
// otherwise the screen is hidden without waiting for the route to finish.
void ContentsContinueCardUI::OnShortcutClicked() {
    const ContentsContinueDataSO* row = ContentData();
    if (!row || row->routes.empty()) return;
    if (auto routes = Managers::Find<AcquisitionRouteManager>())
        routes->ExecuteAcquisitionRoute(row->routes.front()).Forget();
    if (auto ui = UIManager::Find()) ui->Hide<ContentsContinueTimelineUI>();
}

void ContentsContinueCardUI::OnDestroy() {
    if (claimButton) claimButton->onClick.DisconnectOwner(this);
    if (moveToContentButton) moveToContentButton->onClick.DisconnectOwner(this);
}

// ---------------------------------------------------------------- one level

engine::Task<> ContentsContinueLevelSectionUI::Initialize(int32_t level,
                                                          std::vector<int32_t> contentIndices) {
    _level = level;
    if (levelText) levelText->SetText(LocalizationManager::GetLocalizedTextFormat(kLevelTextKey, level));
    if (contentIndices.empty() || cardPrefab.empty() || !cardContainer) co_return;
    // contentIndices is a by-value copy, so it stays valid while this coroutine is suspended in a
    // card's Initialize.
    for (int32_t index : contentIndices) {
        engine::Node* node = engine::TemplateLibrary::Main().Instantiate(cardPrefab, cardContainer.Get());
        auto* card = node ? node->GetComponent<ContentsContinueCardUI>() : nullptr;
        if (!card) continue;
        co_await card->Initialize(index);
        _cards.emplace_back(card);
    }
}

// The line below takes the next section's state, the other parts this one's. With sections at 5, 8
// and 12 and a player at 9, the first is fully active, the second has an active spot but an
// inactive line below, and the third is inactive with that line hidden.
void ContentsContinueLevelSectionUI::UpdateProgressLine(bool isUnlocked, bool nextSectionUnlocked,
                                                        bool isFirst, bool isLast) {
    const engine::Color color = isUnlocked ? activeColor : inactiveColor;
    if (spotImage) spotImage->color = color;
    if (upperLineImage) upperLineImage->color = color;
    if (underLineImage) {
        underLineImage->GetNode()->SetActive(!isLast);
        underLineImage->color = nextSectionUnlocked ? activeColor : inactiveColor;
    }
    if (staticUpperLineImage) {
        staticUpperLineImage->GetNode()->SetActive(isFirst);
        staticUpperLineImage->color = color;
    }
}

// ---------------------------------------------------------------- the screen

void ContentsContinueTimelineUI::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
    if (backgroundButton) backgroundButton->OnClick(this, &ContentsContinueTimelineUI::Close);
    if (closeButton) closeButton->OnClick(this, &ContentsContinueTimelineUI::Close);
}

void ContentsContinueTimelineUI::Close() {
    if (auto ui = UIManager::Find()) ui->Hide<ContentsContinueTimelineUI>();
}

engine::Task<> ContentsContinueTimelineUI::OpenedAsync(UIParams params) {
    co_await UIBase::OpenedAsync(params);
    auto track = Managers::Find<ContentsContinueManager>();
    if (!track) co_return;
    contents_continue::StartList(titleText.Get(), contentPreviewListParent.Get());
    _levelSections.clear();

    // The rows by level, levels ascending, each group in the list's order.
    std::vector<std::pair<int32_t, std::vector<int32_t>>> groups;
    for (const ContentsContinueDataSO& row : track->GetActiveContents()) {
        // A row joins the last group if the levels match, so merging needs equal levels to be
        // neighbours: 5, 5, 8 gives two groups, 5, 8, 5 would give three. Indices are stored, not
        // rows, because the loop below suspends and the manager's list may change meanwhile.
        if (groups.empty() || groups.back().first != row.levelCount) groups.push_back({row.levelCount, {}});
        groups.back().second.push_back(row.index);
    }
    auto player = Managers::Find<PlayerDataManager>();
    const int32_t current = player ? player->CurrentLevel : 0;
    for (size_t k = 0; k < groups.size() && contentPreviewListParent; ++k) {
        const bool isLast = k + 1 == groups.size();
        // isLast is tested first, so groups[k + 1] is not read past the end.
        const bool nextUnlocked = !isLast && current >= groups[k + 1].first;
        engine::Node* node =
            engine::TemplateLibrary::Main().Instantiate(levelSectionPrefab, contentPreviewListParent.Get());
        auto* section = node ? node->GetComponent<ContentsContinueLevelSectionUI>() : nullptr;
        if (!section) continue;
        co_await section->Initialize(groups[k].first, groups[k].second);
        section->UpdateProgressLine(current >= groups[k].first, nextUnlocked, k == 0, isLast);
        _levelSections.emplace_back(section);
    }
    co_await contents_continue::PlayOpen(canvasGroup, popupTransform);
}

engine::Task<> ContentsContinueTimelineUI::ClosedAsync(UIParams params) {
    co_await UIBase::ClosedAsync(params);
    co_await contents_continue::PlayClose(popupTransform);
}

}  // namespace cb
