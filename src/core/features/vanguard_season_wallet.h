// What the wallet asks of the duel mode: the season's own currencies, which the mode keeps. The
// duel mode's manager implements it; look it up with `Managers::FindAs<VanguardSeasonWallet>()`.
#pragma once
#include <cstdint>

namespace cb {

enum class ECurrencyType : int32_t;

class VanguardSeasonWallet {
public:
    virtual int32_t GetSeasonCurrency(ECurrencyType type) const = 0;
    virtual void AddSeasonCurrency(ECurrencyType type, int32_t amount) = 0;
    // Spends when enough is owned; false otherwise.
    virtual bool SpendSeasonCurrency(ECurrencyType type, int32_t amount) = 0;

protected:
    ~VanguardSeasonWallet() = default;
};

}  // namespace cb
