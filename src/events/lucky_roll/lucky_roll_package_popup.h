// The LuckyRoll ticket packages, for the edition the manager serves; the second edition's popup
// adds nothing but its own layout.
#pragma once
#include "engine/object/ref.h"
#include "events/kit/ticket_package_popup.h"

namespace cb {

class LuckyRollManager;

class LuckyRollPackageSlot : public TicketPackageSlot {};

class LuckyRollPackagePopup : public TicketPackagePopup {
public:
    const TicketPackagePopupSettings& Settings() const override;
    bool IsLuckyRoll2() const;

protected:
    TicketPackageShop* Shop() const override;
    bool HasManager() const override;

private:
    void OnCreate() override;

    engine::Ref<LuckyRollManager> _lrManager;
};

class LuckyRoll2PackagePopup : public LuckyRollPackagePopup {};

}  // namespace cb
