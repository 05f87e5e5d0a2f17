// The LuckyRoll season's notable wins of other players, for the edition the manager serves.
#pragma once
#include "engine/object/ref.h"
#include "events/kit/notable_wins_popup.h"

namespace cb {

class LuckyRollManager;

class LuckyRollRewardInfo : public NotableWinRow {};

class LuckyRollRewardInfoListPopup : public NotableWinsPopup {
protected:
    bool HasManager() const override;
    engine::Task<> FetchListAsync() override;
    const std::vector<LuckyRollRecordListItem>& List() const override;

private:
    void Opened(const UIParams& params) override;

    engine::Ref<LuckyRollManager> _luckyRollManager;
};

class LuckyRoll2RewardInfoListPopup : public LuckyRollRewardInfoListPopup {};

}  // namespace cb
