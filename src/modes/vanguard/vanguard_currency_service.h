// The duel season's five currencies, kept in the save record; the wallet forwards to them through
// the manager.
#pragma once
#include <cstdint>
#include <functional>

namespace cb {

enum class ECurrencyType : int32_t;
struct VanguardSaveData;

class VanguardCurrencyService {
public:
    VanguardCurrencyService(std::function<VanguardSaveData*()> getSaveData, std::function<void()> save);

    static bool IsSeasonCurrency(ECurrencyType type);
    int32_t GetCurrency(ECurrencyType type) const;
    void AddCurrency(ECurrencyType type, int32_t amount);
    bool SpendCurrency(ECurrencyType type, int32_t amount);

private:
    int32_t* Field(ECurrencyType type) const;

    std::function<VanguardSaveData*()> _getSaveData;
    std::function<void()> _save;
};

}  // namespace cb
