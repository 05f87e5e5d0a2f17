// The treasure boxes on screen: one box with its lock, claimed mark and glows; the three boxes of
// a stage over a progress bar, which hands taps to the manager; and the light preview popup that
// opens beside a tapped box. They hold no rules: states, rewards and progress come from
// TreasureBoxManager, whose TreasureBoxClicked lets the owning screen claim or preview.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/vec2.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "engine/signals/signal.h"
#include "meta/treasure/treasure_box_records.h"

namespace engine {
class Button;
class Node;
class RectTransform;
class Slider;
class Tween;
class UiGroup;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

class TreasureBoxManager;

class TreasureBoxDisplayComponent : public engine::Component {
public:
    static constexpr float kPressScale = 1.1f, kPressSeconds = 0.1f;

    engine::Ref<engine::Button> _boxButton;
    engine::Ref<engine::UiImage> _boxIcon;
    engine::Ref<engine::Node> _lockOverlay, _claimedOverlay, _availableGlow, _availableGlow2;
    // Drawn over the lock of a box that can be taken: an opened lock, so that a glowing box never
    // reads as locked.
    engine::Ref<engine::Node> _readyBadge;
    engine::Color _lockedColor{0.55f, 0.6f, 0.75f, 1}, _availableColor{1, 1, 1, 1},
        _claimedColor{0.7f, 0.7f, 0.7f, 1};
    FIELDS(_boxButton, _boxIcon, _lockOverlay, _claimedOverlay, _availableGlow, _availableGlow2, _readyBadge,
           _lockedColor, _availableColor, _claimedColor)

    engine::Signal<int32_t, ETreasureBoxType> OnTreasureBoxClicked;

    void SetupTreasureBox(int32_t stageID, std::shared_ptr<TreasureBoxData> data);
    void UpdateState(ETreasureBoxState newState);
    engine::RectTransform* GetTreasureBoxButtonTransform() const;
    const std::shared_ptr<TreasureBoxData>& Data() const { return _data; }

    static std::string GetIconPath(ETreasureBoxType boxType);
    engine::Color GetIconColor(ETreasureBoxState state) const;

private:
    void Awake() override;
    void OnDestroy() override;
    void OnClicked();
    void RefreshLook();

    std::shared_ptr<TreasureBoxData> _data;
    int32_t _stageID = 0;
};

class StageTreasureBoxSystemComponent : public engine::Component {
public:
    std::vector<engine::Ref<TreasureBoxDisplayComponent>> _treasureBoxes;
    engine::Ref<engine::Slider> _progressBar;
    float _progressAnimationTime = 0.5f;
    FIELDS(_treasureBoxes, _progressBar, _progressAnimationTime)

    void SetTreasureBoxManager(engine::Ref<TreasureBoxManager> manager) { _treasureBoxManager = manager; }
    void UpdateStageInfo(std::shared_ptr<StageTreasureBoxInfo> info);
    // Moves the progress bar's animation on by `seconds`, as if it had started that long ago.
    void AdvanceProgress(float seconds);
    void UpdateTreasureBoxState(int32_t stageID, ETreasureBoxType boxType, ETreasureBoxState newState);
    void ResetSystem();
    engine::RectTransform* GetFirstTreasureButtonTransform() const;
    const std::shared_ptr<StageTreasureBoxInfo>& Info() const { return _info; }

private:
    void Awake() override;
    void OnDestroy() override;
    void OnBoxClicked(int32_t stageID, ETreasureBoxType boxType);
    void OnStateChanged(const TreasureBoxStateChangedEventData& data);
    void ApplyState(ETreasureBoxType boxType, ETreasureBoxState newState);
    void AnimateProgress();
    float ShownProgress() const;

    std::shared_ptr<StageTreasureBoxInfo> _info;
    engine::Ref<TreasureBoxManager> _treasureBoxManager;
    engine::Ref<engine::Tween> _progressTween;
};

class TreasureBoxPreviewPopup : public engine::Component {
public:
    using ChipList = std::vector<std::shared_ptr<Chip>>;
    using EquipmentList = std::vector<std::shared_ptr<Equipment>>;

    static constexpr float kCellGrowSeconds = 0.3f, kCellStagger = 0.1f, kAboveFactor = 0.6f;

    engine::Ref<engine::RectTransform> _popupContainer;
    engine::Ref<engine::UiGroup> _backgroundGroup;
    engine::Ref<engine::Button> _backgroundButton;
    engine::Ref<engine::UiText> _boxTypeText;
    engine::Ref<engine::Node> _rewardContainer;
    std::string _itemCellPrefab, _chipCellPrefab, _equipmentCellPrefab;  // templates; empty for none
    float _animationTime = 0.3f;
    FIELDS(_popupContainer, _backgroundGroup, _backgroundButton, _boxTypeText, _rewardContainer,
           _itemCellPrefab, _chipCellPrefab, _equipmentCellPrefab, _animationTime)

    void ShowPreview(ETreasureBoxType boxType, const TreasureRewards& rewards,
                     engine::Ref<engine::RectTransform> target, std::function<void()> onClose);
    void ShowPreview(ETreasureBoxType boxType, const TreasureRewards& rewards, const ChipList& chips,
                     const EquipmentList& equipment, engine::Ref<engine::RectTransform> target,
                     std::function<void()> onClose);
    void ClosePopup();
    static bool IsKitType(ECurrencyType type);
    bool IsShowing() const { return _showing; }

    // Where the popup goes beside a target at (x, y) in a canvas of `canvas` size.
    static engine::Vec2 PlaceBeside(engine::Vec2 target, engine::Vec2 popup, engine::Vec2 canvas);

private:
    void Awake() override;
    void OnDestroy() override;
    void ClearCells();
    void BuildCells(const TreasureRewards& rewards, const ChipList& chips, const EquipmentList& equipment);
    template <class T>
    T* MakeCell(const std::string& prefab, engine::Node*& node);
    void AddRewardCells(const TreasureRewards& rewards);
    void AddChipCells(const ChipList& chips);
    void AddEquipmentCells(const EquipmentList& equipment);
    void Place(engine::RectTransform* target);
    void PlayShow();
    void FinishHide();
    void StopAnimation();

    std::vector<engine::Ref<engine::Node>> _itemCells, _otherCells;
    std::vector<engine::Ref<engine::Tween>> _tweens;
    std::function<void()> _onClose;
    bool _showing = false;
};

}  // namespace cb
