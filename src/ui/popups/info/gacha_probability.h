// What the probability popups show, and the contract through which a feature fills them: the
// equipment effects and the relic gacha implement it (the anniversary card flip, not built yet,
// will too).
#pragma once
#include <string>
#include <vector>

namespace cb {

struct GachaProbabilitySlotData {
    std::string label;      // shown as it is
    float probability = 0;  // a percentage already
    bool isBoosted = false;
    bool hideProbability = false;
    float bonusProbability = 0;  // carried for the features; the slot does not show it
};

class IGachaProbabilityDataSource {
public:
    virtual ~IGachaProbabilityDataSource() = default;
    virtual std::vector<GachaProbabilitySlotData> GetProbabilityItems() = 0;
    virtual std::string GetListTitle() = 0;
    // Opens the detail of one row; the list popup asks only while ShouldShowDetail holds.
    virtual void OnClickItem(int index) = 0;
    virtual bool ShouldShowDetail() const = 0;
};

}  // namespace cb
