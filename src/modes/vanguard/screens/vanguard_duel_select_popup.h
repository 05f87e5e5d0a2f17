// Where the player picks a duel's rival among the offer's three candidates: redraw while redraws
// are left, challenge one (the battle then loads), or give the offer up. A fresh provider per
// showing reads the saved offer again, so an interrupted duel shows the same candidates.
#pragma once
#include <memory>
#include <vector>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "modes/vanguard/screens/vanguard_popup_base.h"
#include "modes/vanguard/vanguard_match.h"

namespace engine {
class Button;
class Node;
class UiText;
}  // namespace engine

namespace cb {

class IVanguardDuelProvider;
class VanguardDuelOpponentSlot;
class VanguardManager;

class VanguardDuelSelectPopup : public VanguardPopupBase {
public:
    static constexpr size_t REQUIRED_OPPONENT_COUNT = 3;
    static constexpr int FORFEIT_ABANDON_MAX_ATTEMPTS = 3;
    static constexpr int FORFEIT_ABANDON_RETRY_DELAY_MS = 500;

    engine::Ref<engine::UiText> _titleText, _bonusNoticeText, _myAttackText, _myChipCountText, _currencyText;
    std::vector<engine::Ref<VanguardDuelOpponentSlot>> _slots;
    engine::Ref<engine::Button> _refreshButton, _forfeitButton;
    engine::Ref<engine::Node> _contentRoot;
    FIELDS(_closeButton, _titleText, _bonusNoticeText, _myAttackText, _myChipCountText, _currencyText, _slots,
           _refreshButton, _forfeitButton, _contentRoot)

    bool IsBusy() const { return _busy; }

private:
    void OnCreate() override;
    void Opened(const UIParams& params) override;
    engine::Task<> LoadChoicesAsync();
    void BindSlots(const std::vector<VanguardDuelOpponent>* opponents);
    void UpdateRefreshButton();
    void OnClickRefresh();
    engine::Task<> RefreshAsync();
    void OnClickForfeit();
    engine::Task<> ForfeitAsync();
    void OnChallenge(const VanguardDuelOpponent& opponent);
    engine::Task<> ChallengeAsync(VanguardDuelOpponent opponent);

    engine::Ref<VanguardManager> _manager;
    std::shared_ptr<IVanguardDuelProvider> _provider;
    bool _busy = false;
};

}  // namespace cb
