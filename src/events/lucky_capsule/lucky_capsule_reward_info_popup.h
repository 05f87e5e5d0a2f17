// The LuckyCapsule season's notable wins of other players.
#pragma once
#include "engine/object/ref.h"
#include "events/kit/notable_wins_popup.h"

namespace cb {

class LuckyCapsuleManager;

class LuckyCapsuleRewardInfo : public NotableWinRow {};

class LuckyCapsuleRewardInfoListPopup : public NotableWinsPopup {
protected:
    bool HasManager() const override;
    engine::Task<> FetchListAsync() override;
    const std::vector<LuckyRollRecordListItem>& List() const override;

private:
    void Opened(const UIParams& params) override;

    engine::Ref<LuckyCapsuleManager> _manager;
};

}  // namespace cb
