#include "boot/screens/notice_targets.h"

#include "engine/device/address_opener.h"
#include "engine/log/log.h"
#include "engine/values/enum_names.h"

namespace cb {

void NoticeTargets::Go(const NoticeTarget<EAcquisitionRouteType>& target) {
    using Kind = NoticeTarget<EAcquisitionRouteType>::Kind;
    if (target.kind == Kind::OpenAddress && NoticeRules::IsWebAddress(target.address)) {
        engine::AddressOpener::Open(target.address);
    } else if (target.kind == Kind::Navigate) {
        // The lobby's navigation service opens the place once it is part of the game; until then
        // a notice that names one leads nowhere, as it would without the service.
        engine::Log::Info("notice: the place {} cannot be opened yet", engine::EnumName(target.route));
    }
}

}  // namespace cb
