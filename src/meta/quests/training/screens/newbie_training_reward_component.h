// One threshold of the beginner training track: its bar from the threshold below, its marker, and a
// free and a premium reward cell, tapped to claim or to see what the reward is.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"

namespace engine {
class Node;
class Slider;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

struct NewbieTrainingRewardDataSO;
class NewbieTrainingManager;
class RewardItemComponent;

class NewbieTrainingRewardComponent : public engine::Component {
public:
    static constexpr float kBarTweenSeconds = 0.5f;

    engine::Ref<engine::Slider> progressSlider;
    engine::Ref<engine::UiText> targetPointText;
    engine::Ref<engine::Node> _firstRewardContainer;
    engine::Ref<engine::Node> _secondRewardContainer;
    std::string rewardCellPrefab;  // a template carrying RewardItemComponent
    engine::Ref<engine::Node> _levelBoxUnlocked;
    engine::Ref<engine::Node> _levelBoxLocked;
    engine::Ref<engine::Node> _levelBoxLockedFinal;
    engine::Ref<engine::Node> _expImg;
    FIELDS(progressSlider, targetPointText, _firstRewardContainer, _secondRewardContainer, rewardCellPrefab,
           _levelBoxUnlocked, _levelBoxLocked, _levelBoxLockedFinal, _expImg)

    // Milestones are found again by their index; the rows of one threshold.
    void Setup(std::vector<int32_t> milestoneIndices, int32_t prevTargetPoints,
               engine::Ref<NewbieTrainingManager> manager, bool isFinal, bool isFirst);
    void UpdateProgress(int32_t totalPoints);
    void SetSliderWidth(float width);
    void SetSliderAnchoredPositionX(float y);
    int32_t TargetPoints() const;

private:
    const NewbieTrainingRewardDataSO* Milestone(int32_t index) const;
    const NewbieTrainingRewardDataSO* NormalRow() const { return Milestone(_normalIndex); }
    const NewbieTrainingRewardDataSO* PremiumRow() const { return Milestone(_premiumIndex); }
    const NewbieTrainingRewardDataSO* DisplayRow() const;
    void CreateCells(int32_t track);
    void RefreshStatus();
    void OnFreeCellTapped() { OnCellTapped(0); }
    void OnPremiumCellTapped() { OnCellTapped(1); }
    void OnCellTapped(int32_t track);

    int32_t _normalIndex = 0, _premiumIndex = 0;
    engine::Ref<NewbieTrainingManager> _manager;
    int32_t _prevTargetPoints = 0;
    bool _isFinal = false;
    std::vector<engine::Ref<RewardItemComponent>> _freeRewardItems;
    std::vector<engine::Ref<RewardItemComponent>> _premiumRewardItems;
};

}  // namespace cb
