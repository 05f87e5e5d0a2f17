// One request to the local server, as the door hands it to a worker: a path, a signed-in
// account or none, and the raw body. Every answer is an envelope or a bare 401/404.
#include <cstdlib>

#include "core/data/sv_crypt.h"
#include "engine/records/json.h"
#include "fuzz/fuzz_input.h"
#include "localserver/local_server.h"

namespace {

constexpr const char* kKey = "T3stKey-16chars!";

struct Server {
    cb::local::LocalServer server{cb::local::LocalServerOptions{.encryptKey = kKey}};
    std::string token;

    Server() {
        std::string body = R"({"platform_type":"GUEST","platform_data":"fuzz"})";
        auto reply = server.Answer("/v1/account/createAccountOrLogin", "",
                                   cb::SVCrypt::AESEncrypt256(body, kKey, cb::SVCrypt::kIvSize));
        auto envelope =
            engine::Json::Parse(cb::SVCrypt::AESDecrypt256(reply.text, kKey, cb::SVCrypt::kIvSize));
        token = envelope["data"]["userData"]["access_token"].AsString();
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Server local;
    cb::fuzz::FuzzInput input(data, size);
    const uint8_t choice = input.Byte();
    std::string path = "/v1" + std::string(input.Line());
    std::string body(input.Rest());
    if (choice & 1) body = cb::SVCrypt::AESEncrypt256(body, kKey, cb::SVCrypt::kIvSize);
    std::string authorization = (choice & 2) ? "Bearer " + local.token : std::string();
    cb::local::LocalReply reply = local.server.Answer(path, authorization, body);
    if (reply.status != 200 && reply.status != 401 && reply.status != 404) std::abort();
    return 0;
}
