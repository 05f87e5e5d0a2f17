// The LuckyCapsule ticket packages; package 1004 stands out in green.
#pragma once
#include "engine/object/ref.h"
#include "events/kit/ticket_package_popup.h"

namespace cb {

class LuckyCapsuleManager;

class LuckyCapsulePackageSlot : public TicketPackageSlot {};

class LuckyCapsulePackagePopup : public TicketPackagePopup {
public:
    static constexpr int32_t kGreenPackageId = 1004;

    const TicketPackagePopupSettings& Settings() const override;

protected:
    TicketPackageShop* Shop() const override;
    bool HasManager() const override;

private:
    void OnCreate() override;

    engine::Ref<LuckyCapsuleManager> _manager;
};

}  // namespace cb
