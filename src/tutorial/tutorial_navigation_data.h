// A table of pointer settings by target. Nothing loads one: the overlay takes its targets from the
// fixed configuration of the target handlers. The type stays for authored tables that name it.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "core/events/tutorial_step.h"
#include "engine/records/fields.h"

namespace cb {

struct TutorialNavigationData {
    ETutorialTarget target = ETutorialTarget::None;
    std::string description;
    bool useDirectLogic = true;
    std::string buttonName;
    float fingerAnimationDistance = 30;
    FIELDS(target, description, useDirectLogic, buttonName, fingerAnimationDistance)
};

class TutorialNavigationDataSO {
public:
    static constexpr float kDefaultAnimationDistance = 30;

    std::vector<TutorialNavigationData> _navigationDataList;
    FIELDS(_navigationDataList)

    // The first row of the target, or none.
    std::optional<TutorialNavigationData> GetNavigationData(ETutorialTarget target) const {
        for (const TutorialNavigationData& row : _navigationDataList)
            if (row.target == target) return row;
        return std::nullopt;
    }
    float GetAnimationDistance(ETutorialTarget target) const {
        std::optional<TutorialNavigationData> row = GetNavigationData(target);
        return row ? row->fingerAnimationDistance : kDefaultAnimationDistance;
    }
    std::vector<TutorialNavigationData> GetAllNavigationData() const { return _navigationDataList; }
    bool HasTarget(ETutorialTarget target) const { return GetNavigationData(target).has_value(); }
};

}  // namespace cb
