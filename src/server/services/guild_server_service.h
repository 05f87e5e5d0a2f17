// The guild's endpoint family. The server client creates, starts and stops it with its other
// services; its endpoints come with the guild.
#pragma once
#include "server/base_server_service.h"

namespace cb {

// UNBUILT("guild"): no guild endpoint is sent yet; the family only takes its place in the order.
class GuildServerService : public BaseServerService {};

}  // namespace cb
