// The server measures' own client: one request on a connection of its own, as a phone sends it,
// timed by the caller from connecting to the reply's last byte.
#pragma once
#include <optional>
#include <string>

#include "engine/records/json.h"

namespace driver {

// The key that the measured servers cipher their bodies with.
inline constexpr const char* kBenchServerKey = "Bench-Key-16char";

// A connection to the server on loopback from the address `from`; -1 when it could not connect.
int ConnectFrom(int port, const char* from);
// A POST's head for a body of `length` bytes, with the bearer token when there is one.
std::string PostHead(const std::string& path, std::size_t length, const std::string& token);
// One request from `from` on a connection of its own; the reply's body, or nothing when no
// HTTP 200 came whole within the reply limit.
std::optional<std::string> Exchange(int port, const std::string& path, const std::string& body,
                                    const std::string& token, const char* from = "127.0.0.1");
// The body as the client ciphers it, and a reply's envelope read back (null when it is no JSON).
std::string Ciphered(const engine::Json& body);
engine::Json Deciphered(const std::string& reply);
// The same for the path's own form: ciphered, or plain JSON where the path travels plain.
std::string BodyFor(const std::string& path, const engine::Json& body);
engine::Json EnvelopeOf(const std::string& path, const std::string& reply);

}  // namespace driver
