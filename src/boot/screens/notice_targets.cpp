#include "boot/screens/notice_targets.h"

#include "core/managers/managers.h"
#include "engine/device/address_opener.h"
#include "engine/log/log.h"
#include "engine/values/enum_names.h"
#include "lobby/routes/acquisition_route_manager.h"

namespace cb {

void NoticeTargets::Go(const NoticeTarget<EAcquisitionRouteType>& target) {
    using Kind = NoticeTarget<EAcquisitionRouteType>::Kind;
    if (target.kind == Kind::OpenAddress && NoticeRules::IsWebAddress(target.address)) {
        engine::AddressOpener::Open(target.address);
    } else if (target.kind == Kind::Navigate) {
        // Without the lobby's navigation service a notice that names a place leads nowhere.
        if (auto routes = Managers::Find<AcquisitionRouteManager>())
            routes->ExecuteAcquisitionRoute(target.route).Forget();
    }
}

}  // namespace cb
