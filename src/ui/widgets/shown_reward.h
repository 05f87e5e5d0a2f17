// A cell that shows one reward: its picture and its amount. Every screen's reward cells answer
// through this face, whichever component draws them, so that a check reads them all alike.
#pragma once
#include <cstdint>

namespace engine {
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

class ShownReward {
public:
    virtual int64_t ShownRewardAmount() const = 0;
    virtual const engine::UiImage* ShownRewardPicture() const = 0;
    virtual const engine::UiText* ShownRewardAmountText() const = 0;

protected:
    ~ShownReward() = default;
};

}  // namespace cb
