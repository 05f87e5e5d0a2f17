// The LuckyCapsule ticket packages; package 1004 stands out in green.
#pragma once
#include "events/kit/ticket_package_popup.h"

namespace cb {

class LuckyCapsuleManager;

class LuckyCapsulePackageSlot : public TicketPackageSlot {};

class LuckyCapsulePackagePopup : public EventTicketPackagePopup<LuckyCapsuleManager> {
public:
    static constexpr int32_t kGreenPackageId = 1004;

    const TicketPackagePopupSettings& Settings() const override;
};

}  // namespace cb
