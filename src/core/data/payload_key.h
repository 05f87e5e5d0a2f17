// The password of the payload cipher: 16 printable characters shared with the game server. It is
// never part of the source; the launcher hands over the configured value (the local server draws
// one at its first launch) before anything is enciphered.
#pragma once
#include <string>
#include <string_view>

namespace cb {

const std::string& PayloadKey();
void SetPayloadKey(std::string_view key);
// 16 printable ASCII characters.
bool IsValidPayloadKey(std::string_view key);

}  // namespace cb
