// What the foundation asks of the Ark mode: the balances of the currencies that the mode keeps
// itself, whether its pass removes the adverts, whether the battle chosen to be played is one of
// its own, and whether a past season's rewards still wait for the player. The Ark's manager
// implements it; look it up with `Managers::FindAs<ArkMode>()`.
#pragma once
#include <cstdint>

namespace cb {

enum class ECurrencyType : int32_t;

class ArkMode {
public:
    virtual int32_t GetCurrency(ECurrencyType type) const = 0;
    virtual void AddCurrency(ECurrencyType type, int32_t amount) = 0;
    // Spends when enough is owned; false otherwise.
    virtual bool SpendCurrency(ECurrencyType type, int32_t amount) = 0;
    virtual bool IsArkAdRemovalActive() const = 0;
    // The scene service's chosen mode and stage make an Ark battle (not a gold run on an Ark id).
    virtual bool IsArkBattleSelected() const = 0;
    // What the saved ladder says of the rewards of a finished season not yet received.
    virtual bool HasUnReceivedSeasonReward() const = 0;

protected:
    ~ArkMode() = default;
};

}  // namespace cb
