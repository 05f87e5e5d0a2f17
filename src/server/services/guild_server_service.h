// The guild's endpoint family. The server client creates, starts and stops it with its other
// services, with the base's start and stop; no one asks it for an endpoint before the guild comes.
#pragma once
#include "server/base_server_service.h"

namespace cb {

class GuildServerService : public BaseServerService {};

}  // namespace cb
