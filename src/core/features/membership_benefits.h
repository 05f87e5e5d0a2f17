// What the game's foundation asks of the memberships: the early load, the benefits it applies
// (no adverts, a larger stamina limit, the pass that colours a nickname) and the membership days
// that a reward grants. The membership's manager implements it; look it up with
// `Managers::FindAs<MembershipBenefits>()`.
#pragma once
#include <cstdint>

namespace cb {

enum class ECurrencyType : int32_t;

class MembershipBenefits {
public:
    // Starts loading the memberships as soon as the save service is up.
    virtual void PreWarmMembershipDataLoad() = 0;
    // Starts or lengthens the membership that a membership-day currency stands for.
    virtual bool ActivateMembershipByDays(ECurrencyType currencyType, int32_t days) = 0;
    virtual int32_t GetTotalStaminaLimitIncrease() = 0;
    virtual bool HasAdRemoval() = 0;
    virtual int32_t GetAppliedPassType() = 0;

protected:
    ~MembershipBenefits() = default;
};

}  // namespace cb
