// What an item cell asks of the lucky dungeon: whether a currency is one of its special boxes,
// whose detail popup is the dungeon's own. The lucky dungeon's manager implements it; look it up
// with `Managers::FindAs<LuckySpecialBoxes>()`.
#pragma once
#include <cstdint>

namespace cb {

enum class ECurrencyType : int32_t;

class LuckySpecialBoxes {
public:
    virtual bool IsLuckySpecialBox(ECurrencyType type) const = 0;

protected:
    ~LuckySpecialBoxes() = default;
};

}  // namespace cb
