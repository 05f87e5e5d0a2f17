// The lobby's enemy book: the enemies of one kind (normal, elite, boss) in pages of nine, and a
// detail panel with the chosen enemy's level, kills, damage bonus, recommended units and one-time
// reward. Every rule is the enemy book manager's; the screen only shows its state.
#pragma once
#include <optional>
#include <vector>

#include "engine/math/color.h"
#include "lobby/enemy_book/enemy_book_data.h"
#include "ui/framework/ui_base.h"

namespace engine {
// Names alone are enough here because the class holds these types only through engine::Ref. Code
// that calls into one of them needs its full header.
class Button;
class UiImage;
class UiText;
class Slider;
class Node;
}  // namespace engine

namespace cb {

// Declared by name for the same reason. EnemyBookDataSO is different: the screen stores it by
// value in vectors and in an optional, so its full definition must be visible before the class.
class EnemyBookItemUI;
class EnemyBookManager;
class EnemyLabelComponent;
class ItemDisplayComponent;

class EnemyBookUI : public UIBase {
public:
    // With kMaxPages at 5, the two limits multiply to 5 * 9 = 45 entries for one kind. Change them
    // together with the page buttons and badges in mind.
    static constexpr int ITEMS_PER_PAGE = 9;
    static constexpr int kMaxPages = 5;
    static constexpr const char* kTabSound = "BottomTab";

    engine::Ref<engine::Button> _closeButton;
    engine::Ref<engine::Button> _backgroundCloseButton;
    std::vector<engine::Ref<engine::Button>> _filterButtons;  // normal, elite, boss
    std::vector<engine::Ref<engine::UiText>> _filterTexts;
    std::vector<engine::Ref<engine::Node>> _filterBadges;
    engine::Ref<engine::Node> _gridContainer;
    engine::Ref<engine::Node> _itemTemplate;
    std::vector<engine::Ref<engine::Button>> _pageButtons;
    engine::Ref<engine::Node> _selectedPageMarker;
    std::vector<engine::Ref<engine::Node>> _pageBadges;
    engine::Ref<engine::Node> _detailPanel;
    engine::Ref<engine::UiImage> _detailEnemyImage;
    engine::Ref<engine::UiText> _detailNameText;
    engine::Ref<engine::UiText> _detailDescriptionText;
    engine::Ref<engine::Node> _unlockedGroup;
    engine::Ref<engine::UiText> _damageBonusText;
    engine::Ref<ItemDisplayComponent> _rewardItem;
    engine::Ref<engine::Button> _claimButton;
    engine::Ref<engine::Node> _claimedMarker;
    engine::Ref<engine::Node> _claimBadge;
    engine::Ref<EnemyLabelComponent> _typeLabel;
    engine::Ref<EnemyLabelComponent> _raceLabel;
    engine::Ref<engine::Button> _detailCloseButton;
    engine::Ref<engine::Button> _detailBackgroundCloseButton;
    engine::Ref<engine::Slider> _expSlider;
    engine::Ref<engine::UiText> _levelText;
    engine::Ref<engine::UiText> _totalKillText;
    engine::Ref<engine::Node> _recommendUnitContainer;
    engine::Ref<engine::Node> _recommendUnitTemplate;
    // The list repeats every reference declared above it, while the private state at the end of
    // the class stays out. Keep a name here in step with its member when one is renamed or
    // removed.
    FIELDS(_closeButton, _backgroundCloseButton, _filterButtons, _filterTexts, _filterBadges, _gridContainer,
           _itemTemplate, _pageButtons, _selectedPageMarker, _pageBadges, _detailPanel, _detailEnemyImage,
           _detailNameText, _detailDescriptionText, _unlockedGroup, _damageBonusText, _rewardItem,
           _claimButton, _claimedMarker, _claimBadge, _typeLabel, _raceLabel, _detailCloseButton,
           _detailBackgroundCloseButton, _expSlider, _levelText, _totalKillText, _recommendUnitContainer,
           _recommendUnitTemplate)

    void Opened(const UIParams& params) override;
    void Closed(const UIParams& params) override;

    void SelectFilter(EEnemyType kind);
    void SelectPage(int page);
    // The row comes by reference, while the selection member is a whole row of its own, so a
    // remembered choice need not point into a list that may be rebuilt.
    void ShowDetailPanel(const EnemyBookDataSO& row);
    void HideDetailPanel();
    // Takes the id by value: a coroutine copies its value parameters into its frame, so the id
    // stays valid across a suspension even if the row it came from is gone.
    engine::Task<> ClaimRewardAsync(int32_t enemyId);

    EEnemyType CurrentFilter() const { return _currentFilter; }
    int PageCount() const;
    // Builds a new vector of plain pointers on each call. The pointers own nothing, so use them at
    // once and ask again after the grid changes.
    std::vector<EnemyBookItemUI*> Items() const;

private:
    // Private overrides still run when the base calls them through its virtual functions; being
    // private only keeps other code from calling them on this type.
    void OnCreate() override;
    void OnDestroy() override;
    void WireButtons();
    void UnwireButtons();
    void BindBadges();
    void BindPageBadges();
    void RefreshFilteredRows();
    void UpdateFilterDisplay();
    void UpdatePageDisplay();
    void RefreshEnemyGrid();
    void ClearGrid();
    void UpdateRecommendUnits(const EnemyBookDataSO& row);
    void ShowUnknownEnemy();
    void ShowKnownEnemy(const EnemyBookDataSO& row);
    // The manager arrives as a const reference, so this step can read the book's rules but cannot
    // call anything that changes them.
    void ShowKillProgress(const EnemyBookDataSO& row, const EnemyBookEntry& entry,
                          const EnemyBookManager& book);
    void ShowRewardState(const EnemyBookDataSO& row, const EnemyBookEntry& entry);
    void OnFilterClicked(EEnemyType kind);
    void OnPageClicked(int page);
    void OnClaimClicked();
    void Close();

    EEnemyType _currentFilter = EEnemyType::Normal;
    // Pages start at 1, while the button and badge vectors index from 0. Check which of the two a
    // value is before using it as an index.
    int _currentPage = 1;
    std::vector<EnemyBookDataSO> _allEnemyData;
    std::vector<EnemyBookDataSO> _filteredEnemyData;
    std::vector<engine::Ref<EnemyBookItemUI>> _enemyItems;
    // Empty means no enemy is chosen, so test it before reading. It holds its own row and does not
    // depend on the lifetime of the two lists above.
    std::optional<EnemyBookDataSO> _selectedEnemyData;
    // Half grey with full alpha: the colour itself is opaque, so it darkens rather than fades.
    engine::Color _dimmedColor{0.5f, 0.5f, 0.5f, 1};
};

}  // namespace cb
