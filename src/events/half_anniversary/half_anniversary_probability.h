// The flip board's rows as the shared probability list shows them: the target first, then the rows
// still closed on this board from rarest to most common, then the rows it has opened at 0 %. Each row
// reads its base chance, the escalating target chance aside.
#pragma once
#include <string>
#include <vector>

#include "ui/popups/info/gacha_probability.h"

namespace cb {

class HalfAnniversaryManager;

class HalfAnniversaryFlipProbabilityDataSource : public IGachaProbabilityDataSource {
public:
    explicit HalfAnniversaryFlipProbabilityDataSource(const HalfAnniversaryManager* manager)
        : _manager(manager) {}

    std::vector<GachaProbabilitySlotData> GetProbabilityItems() override;
    std::string GetListTitle() override;
    void OnClickItem(int) override {}
    bool ShouldShowDetail() const override { return false; }

private:
    const HalfAnniversaryManager* _manager;
};

}  // namespace cb
