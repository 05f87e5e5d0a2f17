// What the profile screen asks of the badges: to check again the first-unlock badge of one
// profile icon or frame once the player has looked at it. The badge manager implements it; look
// it up with `FeatureRef<ProfileBadges>::Find()`.
#pragma once
#include <cstdint>
#include <optional>

namespace cb {

class ProfileBadges {
public:
    virtual void CheckProfileIconFirstUnlock(std::optional<int32_t> iconIndex) = 0;
    virtual void CheckProfileFrameFirstUnlock(std::optional<int32_t> frameIndex) = 0;

protected:
    ~ProfileBadges() = default;
};

}  // namespace cb
