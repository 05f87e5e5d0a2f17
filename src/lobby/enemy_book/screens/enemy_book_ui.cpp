/*
 * Runs the enemy book popup: a grid filtered by enemy kind and split into pages, a detail panel
 * for the chosen enemy, and the claiming of its reward. Opening copies the rows from the manager;
 * the current filter and page then decide what the page buttons and the grid show, both working
 * from the same filtered and sorted list. A click on a cell selects its row and fills the detail
 * panel from the manager's entry. A claim is awaited from the manager, after which the reward
 * popup is shown and the grid and panel are drawn again.
 */
#include "lobby/enemy_book/screens/enemy_book_ui.h"

#include <algorithm>

#include "core/assets/resource_utility.h"
#include "core/managers/managers.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "engine/values/composite_format.h"
#include "engine/values/stable_sort.h"
#include "lobby/enemy_book/enemy_book_manager.h"
#include "lobby/enemy_book/screens/enemy_book_badges.h"
#include "lobby/enemy_book/screens/enemy_book_item_ui.h"
#include "lobby/enemy_book/screens/enemy_label_component.h"
#include "services/audio/audio_manager.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_text.h"
#include "ui/popups/reward_claim_popup_ui.h"
#include "ui/widgets/destroy_all.h"
#include "ui/widgets/item_display_component.h"

namespace cb {

REGISTER_SCREEN(EnemyBookUI, "_backgroundCloseButton", "_filterBadges", "_pageBadges", "_claimBadge",
                "_totalKillText");

namespace {
// Filter buttons, texts and badges are matched to these kinds by index, so the lists set up on the
// screen have to keep this order.
constexpr EEnemyType kFilters[] = {EEnemyType::Normal, EEnemyType::Elite, EEnemyType::Boss};
// The claim popup's description after the enemy's name.
constexpr const char* kFirstRegistrationRewardKey = "enemy_book_first_registration_reward";
const engine::Color kSilhouette{0, 0, 0, 1};

void PlayTabSound() {
    if (auto audio = Managers::Find<AudioManager>())
        audio->PlayGameSFXUnscaledAsync(EnemyBookUI::kTabSound, 1, 1).Forget();
}
void PlayClickSound() {
    if (auto audio = Managers::Find<AudioManager>()) audio->PlayUIClickAsync().Forget();
}
engine::Graphic* FilterGraphic(const engine::Ref<engine::Button>& button) {
    return button ? button->GetNode()->GetComponent<engine::UiImage>() : nullptr;
}
}  // namespace

// The templates serve only as sources for clones and stay hidden; each clone therefore has to be
// activated after it is made.
void EnemyBookUI::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
    if (_itemTemplate) _itemTemplate->SetActive(false);
    if (_recommendUnitTemplate) _recommendUnitTemplate->SetActive(false);
}

void EnemyBookUI::Opened(const UIParams& params) {
    UIBase::Opened(params);
    WireButtons();
    auto book = Managers::Find<EnemyBookManager>();
    // The rows are copied once per opening. Entries are not: each redraw looks them up again, so
    // levels, kills and claims are current.
    _allEnemyData = book ? book->GetAllEnemyBookData() : std::vector<EnemyBookDataSO>{};
    BindBadges();
    // Filter and page have to be set before the page badges are bound, since a page node's name
    // contains the filter.
    _currentFilter = EEnemyType::Normal;
    _currentPage = 1;
    BindPageBadges();
    HideDetailPanel();
    UpdateFilterDisplay();
    UpdatePageDisplay();
    RefreshEnemyGrid();
    // Comes last because the reward check passes over enemy nodes that do not exist, and the steps
    // above are what create them.
    EnemyBookBadges::Refresh();
}

void EnemyBookUI::Closed(const UIParams& params) {
    UnwireButtons();
    ClearGrid();
    UIBase::Closed(params);
}

// Repeats the clean-up of Closed for a screen that is destroyed without being closed first.
void EnemyBookUI::OnDestroy() {
    UnwireButtons();
    ClearGrid();
}

// Starts by removing the old handlers, so opening the screen again does not make a button fire
// twice.
void EnemyBookUI::WireButtons() {
    UnwireButtons();
    if (_closeButton) _closeButton->OnClick(this, &EnemyBookUI::Close);
    if (_backgroundCloseButton) _backgroundCloseButton->OnClick(this, &EnemyBookUI::Close);
    for (size_t i = 0; i < _filterButtons.size() && i < std::size(kFilters); ++i)
        if (_filterButtons[i]) {
            // Captured by value, so each handler keeps the kind of its own button after the loop
            // has moved on.
            EEnemyType kind = kFilters[i];
            _filterButtons[i]->onClick.Connect(this, [this, kind] { OnFilterClicked(kind); });
        }
    for (size_t i = 0; i < _pageButtons.size(); ++i)
        if (_pageButtons[i]) {
            // Pages count from 1 while the buttons count from 0: the button at index 2 opens page
            // 3.
            int page = static_cast<int>(i) + 1;
            _pageButtons[i]->onClick.Connect(this, [this, page] { OnPageClicked(page); });
        }
    if (_claimButton) _claimButton->OnClick(this, &EnemyBookUI::OnClaimClicked);
    if (_detailCloseButton) _detailCloseButton->OnClick(this, &EnemyBookUI::HideDetailPanel);
    if (_detailBackgroundCloseButton)
        _detailBackgroundCloseButton->OnClick(this, &EnemyBookUI::HideDetailPanel);
}

// Clear drops every handler on a button, not just those of this screen, so anything else connected
// to these buttons is lost as well.
void EnemyBookUI::UnwireButtons() {
    for (auto* button : {_closeButton.Get(), _backgroundCloseButton.Get(), _claimButton.Get(),
                         _detailCloseButton.Get(), _detailBackgroundCloseButton.Get()})
        if (button) button->onClick.Clear();
    for (auto& button : _filterButtons)
        if (button) button->onClick.Clear();
    for (auto& button : _pageButtons)
        if (button) button->onClick.Clear();
}

void EnemyBookUI::BindBadges() {
    for (size_t i = 0; i < _filterBadges.size() && i < std::size(kFilters); ++i)
        EnemyBookBadges::Bind(_filterBadges[i].Get(), EnemyBookBadges::KindNode(kFilters[i]));
    // Nodes are made for all enemies, not only those on the visible page, so the reward check can
    // light any of them. An enemy that already has its node is left alone, which makes this
    // repeatable on each opening.
    for (const EnemyBookDataSO& row : _allEnemyData)
        EnemyBookBadges::AddEnemyNode(row.enemyType, row.enemyID, row.enemyName);
}

// The same few badge images serve all the filters, so this has to run again whenever the filter
// changes. Binding to another node stops listening to the old one and takes over the new one's
// state at once.
void EnemyBookUI::BindPageBadges() {
    for (size_t i = 0; i < _pageBadges.size(); ++i)
        EnemyBookBadges::Bind(_pageBadges[i].Get(),
                              EnemyBookBadges::PageNode(_currentFilter, static_cast<int>(i) + 1));
}

// Rebuilds the list from the current filter. The order by enemyID has to match that of the reward
// check, which works out by the same order which page's badge to light.
void EnemyBookUI::RefreshFilteredRows() {
    _filteredEnemyData.clear();
    for (const EnemyBookDataSO& row : _allEnemyData)
        if (row.enemyType == _currentFilter) _filteredEnemyData.push_back(row);
    engine::StableSort(_filteredEnemyData,
                       [](const auto& a, const auto& b) { return a.enemyID < b.enemyID; });
}

// Counts the filtered list, so RefreshFilteredRows has to run first. The division rounds up: with
// 9 to a page, 19 rows would give 27 / 9 = 3. An empty filter still has page 1.
int EnemyBookUI::PageCount() const {
    int count = static_cast<int>(_filteredEnemyData.size());
    return std::clamp((count + ITEMS_PER_PAGE - 1) / ITEMS_PER_PAGE, 1, kMaxPages);
}

void EnemyBookUI::UpdateFilterDisplay() {
    for (size_t i = 0; i < std::size(kFilters); ++i) {
        engine::Color tint = kFilters[i] == _currentFilter ? engine::Color::White() : _dimmedColor;
        if (i < _filterButtons.size())
            if (engine::Graphic* image = FilterGraphic(_filterButtons[i])) image->color = tint;
        if (i < _filterTexts.size() && _filterTexts[i]) _filterTexts[i]->color = tint;
    }
}

// Brings the page into range before anything is drawn from it: page 4 of a filter with 2 pages
// becomes 2. Run it before RefreshEnemyGrid, which uses the page as it stands.
void EnemyBookUI::UpdatePageDisplay() {
    RefreshFilteredRows();
    int pages = PageCount();
    _currentPage = std::clamp(_currentPage, 1, pages);
    for (size_t i = 0; i < _pageButtons.size(); ++i) {
        engine::Button* button = _pageButtons[i].Get();
        if (!button) continue;
        int page = static_cast<int>(i) + 1;
        button->GetNode()->SetActive(page <= pages);
        // The button of the open page is disabled, so clicking it cannot rebuild the same grid.
        button->interactable = page != _currentPage;
        if (page == _currentPage && _selectedPageMarker)
            _selectedPageMarker->SetPosition(button->GetNode()->Position());
    }
}

void EnemyBookUI::ClearGrid() { DestroyAll(_enemyItems); }

// Throws away the old cells and clones new ones for the current page. Changes to an entry reach
// the cells only through this rebuild.
void EnemyBookUI::RefreshEnemyGrid() {
    ClearGrid();
    RefreshFilteredRows();
    if (!_itemTemplate || !_gridContainer) return;
    auto book = Managers::Find<EnemyBookManager>();
    // Index of the page's first row: with 9 to a page, page 3 would start at 2 * 9 = 18. The last
    // page simply ends where the list does.
    size_t first = static_cast<size_t>((_currentPage - 1) * ITEMS_PER_PAGE);
    for (size_t i = first; i < _filteredEnemyData.size() && i < first + ITEMS_PER_PAGE; ++i) {
        const EnemyBookDataSO& row = _filteredEnemyData[i];
        engine::Node* cell = _itemTemplate->Clone(_gridContainer.Get());
        cell->SetActive(true);
        cell->SetName("Enemy_" + std::to_string(row.enemyID));
        auto* item = cell->GetComponent<EnemyBookItemUI>();
        if (!item) continue;
        const EnemyBookEntry* entry = book ? book->GetEnemyBookEntry(row.enemyID) : nullptr;
        // An enemy without an entry counts as locked, as does one whose entry is not unlocked. The
        // callback captures this screen; Closed and OnDestroy both clear the grid, so the cells do
        // not stay behind to call it.
        item->Initialize(row, entry && entry->IsUnlocked, [this](const EnemyBookDataSO& chosen) {
            _selectedEnemyData = chosen;
            ShowDetailPanel(chosen);
        });
        _enemyItems.emplace_back(item);
    }
}

// Leaves out references whose cell has since been destroyed, so the caller gets no null pointers.
std::vector<EnemyBookItemUI*> EnemyBookUI::Items() const {
    std::vector<EnemyBookItemUI*> out;
    for (const auto& item : _enemyItems)
        if (item) out.push_back(item.Get());
    return out;
}

void EnemyBookUI::OnFilterClicked(EEnemyType kind) {
    PlayTabSound();
    SelectFilter(kind);
}

// Does the work of a filter click without its sound. The page goes back to 1, because the old
// number may not exist under the new filter, and the filter is set before the page badges are
// bound to its nodes.
void EnemyBookUI::SelectFilter(EEnemyType kind) {
    _currentFilter = kind;
    _currentPage = 1;
    BindPageBadges();
    EnemyBookBadges::Refresh();
    UpdateFilterDisplay();
    UpdatePageDisplay();
    RefreshEnemyGrid();
}

void EnemyBookUI::OnPageClicked(int page) {
    PlayTabSound();
    SelectPage(page);
}

// Accepts a number out of range, since UpdatePageDisplay clamps it before the grid is built.
void EnemyBookUI::SelectPage(int page) {
    _currentPage = page;
    UpdatePageDisplay();
    RefreshEnemyGrid();
}

// Draws the panel for a row, both on a cell click and again after a claim. Which half is filled
// depends on the entry: an enemy not yet unlocked gets the unknown texts, others their details,
// progress and reward.
void EnemyBookUI::ShowDetailPanel(const EnemyBookDataSO& row) {
    if (!_detailPanel) return;
    // Remembered for the claim button, which carries no enemy of its own.
    _selectedEnemyData = row;
    auto book = Managers::Find<EnemyBookManager>();
    const EnemyBookEntry* entry = book ? book->GetEnemyBookEntry(row.enemyID) : nullptr;
    _detailPanel->SetActive(true);
    if (_detailBackgroundCloseButton) _detailBackgroundCloseButton->GetNode()->SetActive(true);
    // White undoes the black left by an unknown enemy shown before. It has to come ahead of
    // ShowUnknownEnemy, which paints the portrait black again.
    if (_detailEnemyImage && LoadEnemySprite(row.enemyID, _detailEnemyImage.Get()))
        _detailEnemyImage->color = engine::Color::White();
    if (!entry || !entry->IsUnlocked) {
        ShowUnknownEnemy();
        return;
    }
    ShowKnownEnemy(row);
    // The manager can be dereferenced here because a non-null entry can only have come from it.
    ShowKillProgress(row, *entry, *book);
    ShowRewardState(row, *entry);
}

// An enemy not met yet keeps its secrets: a silhouette, no labels and no progress.
void EnemyBookUI::ShowUnknownEnemy() {
    if (_detailNameText) _detailNameText->SetText(UIText::Get("unknown_enemy"));
    if (_detailDescriptionText) _detailDescriptionText->SetText(UIText::Get("unknown_enemy_desc"));
    if (_detailEnemyImage) _detailEnemyImage->color = kSilhouette;
    if (_typeLabel) _typeLabel->ClearLabel();
    if (_raceLabel) _raceLabel->ClearLabel();
    // The panel is reused for every enemy, so ShowKnownEnemy has to switch this group on again.
    if (_unlockedGroup) _unlockedGroup->SetActive(false);
}

void EnemyBookUI::ShowKnownEnemy(const EnemyBookDataSO& row) {
    if (_detailNameText) _detailNameText->SetText(UIText::Get(row.enemyName));
    if (_detailDescriptionText) _detailDescriptionText->SetText(UIText::Get(row.enemyDescription));
    if (_unlockedGroup) _unlockedGroup->SetActive(true);
    if (_typeLabel) _typeLabel->SetTypeLabel(row.enemyType);
    if (_raceLabel) _raceLabel->SetRaceLabel(row.typeName);
    UpdateRecommendUnits(row);
}

// The text gives total kills, the slider the part of the current step: 45 kills with a step of 20
// read "45 / 20" and set 5 / 20 = 0.25.
void EnemyBookUI::ShowKillProgress(const EnemyBookDataSO& row, const EnemyBookEntry& entry,
                                   const EnemyBookManager& book) {
    if (_levelText)
        _levelText->SetText(UIText::Format("enemy_book_level", {std::to_string(entry.CurrentLevel)}));
    if (_totalKillText)
        _totalKillText->SetText(std::to_string(entry.KillCount) + " / " + std::to_string(row.killsPerLevel));
    // A row without a kill step shows an empty bar rather than dividing by it.
    if (_expSlider)
        _expSlider->SetNormalized(row.killsPerLevel > 0
                                      ? static_cast<float>(entry.KillCount % row.killsPerLevel) /
                                            static_cast<float>(row.killsPerLevel)
                                      : 0,
                                  false);
    // F1 keeps one decimal, so a bonus of 5 reads "+5.0%".
    if (_damageBonusText)
        _damageBonusText->SetText(UIText::Get("enemy_damage_bonus") +
                                  engine::Compose("+{0:F1}%", book.GetDamageBonus(row.enemyID)));
}

// Called only for an unlocked entry, so the claimed flag alone decides: button and badge show
// while the reward waits, the marker once it is taken.
void EnemyBookUI::ShowRewardState(const EnemyBookDataSO& row, const EnemyBookEntry& entry) {
    if (_rewardItem) _rewardItem->SetupItem(row.currencyType, row.amount);
    const bool claimed = entry.HasClaimedReward;
    if (_claimButton) _claimButton->GetNode()->SetActive(!claimed);
    if (_claimedMarker) _claimedMarker->SetActive(claimed);
    if (_claimBadge) _claimBadge->SetActive(!claimed);
}

// Also puts the panel in its starting state on opening. The selected enemy is not forgotten here.
void EnemyBookUI::HideDetailPanel() {
    if (_detailPanel) _detailPanel->SetActive(false);
    if (_detailBackgroundCloseButton) _detailBackgroundCloseButton->GetNode()->SetActive(false);
}

void EnemyBookUI::UpdateRecommendUnits(const EnemyBookDataSO& row) {
    if (!_recommendUnitContainer || !_recommendUnitTemplate) return;
    // Loops over a copy of the child list, because destroying a child may change the container's
    // own list. The template may sit in the same container and is spared, as the new cards are
    // cloned from it.
    for (engine::Node* child : std::vector<engine::Node*>(_recommendUnitContainer->Children()))
        if (child != _recommendUnitTemplate.Get()) child->Destroy();
    for (EUnitType unit : row.unitType) {
        engine::Node* card = _recommendUnitTemplate->Clone(_recommendUnitContainer.Get());
        card->SetActive(true);
        // The unit icon widget belongs to the unit upgrades; until then the card shows the unit's icon.
        std::vector<engine::UiImage*> images;
        card->GetComponentsInChildren(images, true);
        // The card's second image is taken as the icon, so the order of images in the template
        // matters. With fewer than two images, or no picture for the unit, the card keeps the
        // template's look.
        if (auto image = ResourceUtility::GetUnitImage(unit); image && images.size() > 1)
            images[1]->sprite = image->path;
    }
}

// Does nothing until an enemy has been selected.
void EnemyBookUI::OnClaimClicked() {
    if (_selectedEnemyData) ClaimRewardAsync(_selectedEnemyData->enemyID).Forget();
}

// The popup names the enemy by its shown name, not by its text key.
engine::Task<> EnemyBookUI::ClaimRewardAsync(int32_t enemyId) {
    auto book = Managers::Find<EnemyBookManager>();
    if (!book) co_return;
    // The screen may be destroyed while the claim is awaited. This reference tells afterwards
    // whether it still exists, and has to be tested before a member is touched.
    engine::Ref<EnemyBookUI> self(this);
    auto reward = co_await book->ClaimFirstKillRewardAsync(enemyId);
    // When nothing was granted, neither the popup nor a redraw follows.
    if (!self || !reward || reward->empty()) co_return;
    const EnemyBookDataSO* row = book->GetEnemyBookData(enemyId);
    RewardClaimPopupUI::Rewards rewards;
    for (const auto& [type, amount] : *reward) rewards.InsertOrAssign(type, amount);
    // The manager has already granted the reward by now; the popup only shows it. A row that
    // cannot be found leaves the name in the text empty.
    if (auto ui = UIManager::Find())
        if (auto* popup = ui->Show<RewardClaimPopupUI>())
            popup->ShowAlreadyClaimedRewards(
                rewards, UIText::Get("congratulations"),
                UIText::Format(kFirstRegistrationRewardKey, {row ? UIText::Get(row->enemyName) : ""}),
                nullptr);
    // Both redraws read the entry again, which is how the claim button gives way to the claimed
    // marker.
    RefreshEnemyGrid();
    if (_selectedEnemyData) ShowDetailPanel(*_selectedEnemyData);
}

void EnemyBookUI::Close() {
    PlayClickSound();
    if (auto ui = UIManager::Find()) ui->Hide(this);
}

}  // namespace cb
