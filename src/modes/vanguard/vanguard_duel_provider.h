// The duel selection's source of candidates: the first request opens (or resumes) the duel offer,
// later ones redraw it while redraws are left, and a challenge confirms one candidate. One provider
// lives for one showing of the selection popup.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/object/ref.h"
#include "engine/tasks/task.h"
#include "modes/vanguard/vanguard_match.h"

namespace cb {

class VanguardManager;

class IVanguardDuelProvider {
public:
    virtual ~IVanguardDuelProvider() = default;
    virtual int32_t MyAttack() const = 0;
    virtual int32_t MyChipCount() const = 0;
    virtual engine::Task<std::optional<std::vector<VanguardDuelOpponent>>> RequestChoicesAsync() = 0;
    virtual engine::Task<bool> ChallengeAsync(VanguardDuelOpponent opponent) = 0;
};

class VanguardDuelServerProvider : public IVanguardDuelProvider {
public:
    explicit VanguardDuelServerProvider(engine::Ref<VanguardManager> manager)
        : _manager(std::move(manager)) {}

    int32_t MyAttack() const override;
    int32_t MyChipCount() const override;
    engine::Task<std::optional<std::vector<VanguardDuelOpponent>>> RequestChoicesAsync() override;
    engine::Task<bool> ChallengeAsync(VanguardDuelOpponent opponent) override;
    bool CanRefresh() const { return _state->refreshLeft > 0; }
    int32_t RefreshLeft() const { return _state->refreshLeft; }
    const std::string& DuelId() const { return _state->duelId; }
    static std::vector<VanguardDuelOpponent> Map(const std::vector<VanguardDuelCandidate>& candidates);

    // The offer as far as this showing knows it; shared with the requests in flight.
    struct State {
        std::string duelId;
        int32_t refreshLeft = 0;
    };

private:
    engine::Ref<VanguardManager> _manager;
    std::shared_ptr<State> _state = std::make_shared<State>();
};

}  // namespace cb
