// The list of every unlocked stage of one type with its three treasure boxes. It recommends a stage
// to visit (one with unclaimed boxes, else one not yet cleared perfectly), selects a row and jumps
// to that stage in the lobby, and switches types with the stage tabs. A tap on a claimable box is
// the lobby's to claim; any other box opens this screen's preview.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "battle/flow/battle_types.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/tasks/task.h"
#include "meta/treasure/treasure_box_records.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Button;
class Node;
class RectTransform;
class ScrollView;
class Sprite;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

class StageTreasureBoxSystemComponent;
class StageTypeTapComponent;
class TreasureBoxListUI;
class TreasureBoxPreviewPopup;

// One stage of the list.
class TreasureBoxStageItem : public engine::Component {
public:
    // These scales are factors of a row's normal size: a row 200 units wide measures 210 at 1.05
    // and 190 at 0.95.
    static constexpr float kSelectedScale = 1.05f, kSelectSeconds = 0.2f, kPressScale = 0.95f,
                           kPressSeconds = 0.1f;
    static constexpr int32_t kTutorialBlock = 2, kTutorialStage = 2001;

    engine::Ref<engine::Button> _selectButton, _stageInfoButton;
    engine::Ref<engine::UiText> _stageNameText, _clearStatusText;
    engine::Ref<engine::Node> _selectionIndicator;
    engine::Ref<engine::UiImage> _backgroundImage;
    std::vector<std::string> _backgroundSprites;  // unselected, selected
    std::string _normalStageSprite, _eliteStageSprite;
    engine::Ref<engine::Node> _clearOverlay, _perfectClearOverlay, _allClaimedOverlay;
    engine::Ref<StageTreasureBoxSystemComponent> _treasureBoxSystem;
    // Names the references and sprite settings above. StageID, StageType and the private members
    // are left out and start from the defaults written in this class.
    FIELDS(_selectButton, _stageInfoButton, _stageNameText, _clearStatusText, _selectionIndicator,
           _backgroundImage, _backgroundSprites, _normalStageSprite, _eliteStageSprite, _clearOverlay,
           _perfectClearOverlay, _allClaimedOverlay, _treasureBoxSystem)

    int32_t StageID = 0;
    EStageType StageType = EStageType::Normal;

    void Initialize(int32_t stageID, EStageType stageType, TreasureBoxListUI* listScreen);
    void SetSelected(bool selected);
    void SetStageTypeBackground();
    // Test the result for null: the method of the same name in StageTreasureBoxSystemComponent
    // returns null when the first box widget or its button is absent.
    engine::RectTransform* GetFirstTreasureButtonTransform() const;
    bool IsSelected() const { return _selected; }

private:
    void Awake() override;
    void OnDestroy() override;
    void OnSelectClicked();
    void OnStageInfoClicked();
    void OnBoxClicked(const TreasureBoxClickEventData& data);
    // Takes the same event data as StageTreasureBoxSystemComponent::OnStateChanged, which already
    // redraws the boxes and the progress bar, so the boxes need no second redraw from here.
    void OnBoxStateChanged(const TreasureBoxStateChangedEventData& data);
    void RefreshTexts();
    void RefreshOverlays();
    void PlaySelectionScale();

    engine::Ref<TreasureBoxListUI> _listScreen;
    bool _selected = false;
    bool _subscribed = false;
};

class TreasureBoxListUI : public UIBase {
public:
    static constexpr std::string_view kLastTypeKey = "LastOpenedClearListStageType";
    static constexpr std::string_view kTable = "LocalizationTables";
    static constexpr float kScrollSeconds = 0.5f;

    engine::Ref<engine::ScrollView> _scrollView;
    engine::Ref<engine::Node> _content;
    engine::Ref<engine::Button> _closeButton, _moveToStageButton, _recommendButton;
    engine::Ref<engine::UiText> _moveToStageText, _titleText, _recommendText;
    engine::Ref<engine::Node> _recommendPanel;
    std::string _rowPrefab;  // a template carrying TreasureBoxStageItem
    engine::Ref<TreasureBoxPreviewPopup> _previewPopup;
    engine::Ref<StageTypeTapComponent> _stageTypeTap;
    FIELDS(_scrollView, _content, _closeButton, _moveToStageButton, _recommendButton, _moveToStageText,
           _titleText, _recommendText, _recommendPanel, _rowPrefab, _previewPopup, _stageTypeTap)

    void Opened(const UIParams& params) override;
    void Closed(const UIParams& params) override;

    void OnStageSelected(int32_t stageID, TreasureBoxStageItem* row);
    // The arguments line up with the longer TreasureBoxPreviewPopup::ShowPreview, where the anchor
    // is the target that the popup is placed beside and a null target skips the placing.
    void ShowTreasureBoxPreview(ETreasureBoxType boxType, const TreasureRewards& rewards,
                                const std::vector<std::shared_ptr<Chip>>& chips,
                                const std::vector<std::shared_ptr<Equipment>>& equipment,
                                engine::Ref<engine::RectTransform> anchor);
    // For a box with currency rewards alone; the popup has a matching short overload that passes
    // empty chip and equipment lists.
    void ShowTreasureBoxPreview(ETreasureBoxType boxType, const TreasureRewards& rewards,
                                engine::Ref<engine::RectTransform> anchor);
    engine::RectTransform* GetFirstTreasureButtonTransform() const;
    engine::RectTransform* GetCloseButtonTransform() const;

    EStageType ShownStageType() const { return _stageType; }
    // Returns -1 while no stage is selected, so compare before using the value as a stage ID.
    int32_t SelectedStageID() const { return _selectedStageID; }
    // Hands out the live list, not a copy. A change to _rows can invalidate iterators and element
    // references taken from it, so copy the list before calling anything that may rebuild the
    // rows.
    const std::vector<engine::Ref<TreasureBoxStageItem>>& Rows() const { return _rows; }

protected:
    void OnCreate() override;

private:
    void OnDestroy() override;
    void Unsubscribe();
    void CloseScreen();
    void RefreshAll();
    void BuildRows();
    void ClearRows();
    void UpdateRecommendation();
    // Being const, it can't store its finding in _recommendedStageID or _recommendedForRewards. It
    // returns the stage and reports through forRewards whether unclaimed boxes were the reason, so
    // the caller has to keep both.
    int32_t FindRecommendedStage(bool& forRewards) const;
    int32_t FallbackStage() const;
    void RestoreSelection();
    void RefreshMoveButton();
    void ScrollTo(TreasureBoxStageItem* row);
    void OnRecommendClicked();
    void OnMoveToStageClicked();
    // The ID is taken by value, so a selection made while the task is running doesn't change the
    // stage it was started for.
    engine::Task<> MoveToStageAsync(int32_t stageID);
    void OnStageTypeChanged(EStageType stageType);
    void OnBoxStateChanged(const TreasureBoxStateChangedEventData& data);
    void StoreShownType();
    // The pointer doesn't own the row; don't keep it across a rebuild of the list.
    TreasureBoxStageItem* RowOf(int32_t stageID) const;
    std::vector<int32_t> UnlockedStages() const;
    static std::string StageNumberText(int32_t stageID);

    std::vector<engine::Ref<TreasureBoxStageItem>> _rows;
    // The selection is held twice, as an ID and as a row reference, and the two must be changed
    // together. The ID doesn't depend on a row object, so it still names the stage after the rows
    // are replaced.
    int32_t _selectedStageID = -1;
    engine::Ref<TreasureBoxStageItem> _selectedRow;
    EStageType _stageType = EStageType::Normal;
    // Forms a pair with the flag below, which has a meaning only while this is not -1.
    int32_t _recommendedStageID = -1;
    bool _recommendedForRewards = false;
    bool _subscribed = false;
};

}  // namespace cb
