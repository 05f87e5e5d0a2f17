// The LuckyRoll ticket packages, for the edition the manager serves; the second edition's popup
// adds nothing but its own layout.
#pragma once
#include "events/kit/ticket_package_popup.h"

namespace cb {

class LuckyRollManager;

class LuckyRollPackageSlot : public TicketPackageSlot {};

class LuckyRollPackagePopup : public EventTicketPackagePopup<LuckyRollManager> {
public:
    const TicketPackagePopupSettings& Settings() const override;
    bool IsLuckyRoll2() const;
};

class LuckyRoll2PackagePopup : public LuckyRollPackagePopup {};

}  // namespace cb
