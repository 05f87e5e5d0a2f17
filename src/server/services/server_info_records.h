// The record of the connection-information reply.
#pragma once
#include <string>

#include "engine/records/fields.h"

namespace cb {

struct ConnectionInfoData {
    bool isRequiredUpdate = false;
    bool existsOptionUpdate = false;
    std::string version;
    FIELDS(isRequiredUpdate, existsOptionUpdate, version)
};

}  // namespace cb
