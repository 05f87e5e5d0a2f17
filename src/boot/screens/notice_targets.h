// Where a notice's action or link leads, carried out: a web address opens in the browser (only
// "http://" and "https://" ever leave the game), a place of the game opens through the lobby's
// navigation.
#pragma once
#include "boot/settings/notice_rules.h"
#include "player/tables/currency_tables.h"

namespace cb {

struct NoticeTargets {
    static void Go(const NoticeTarget<EAcquisitionRouteType>& target);
};

}  // namespace cb
