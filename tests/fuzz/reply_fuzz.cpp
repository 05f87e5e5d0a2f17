// A game-server reply as the client reads it: the status and body of one HTTP exchange, plain or
// ciphered, then the envelope's own fields.
#include "engine/records/record_json.h"
#include "fuzz/fuzz_input.h"
#include "server/server_response.h"
#include "server/services/game_data_records.h"
#include "server/wire_format.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    cb::fuzz::FuzzInput input(data, size);
    const uint8_t choice = input.Byte();
    engine::HttpResponse response;
    response.status = (choice & 1) ? 200 : 400 + input.Byte();
    response.body = std::string(input.Rest());
    const bool plain = choice & 2;
    const std::string url = plain ? "http://127.0.0.1/v1/gameData/loadAll" : "http://127.0.0.1/v1/account/x";
    cb::AttemptResult result = cb::WireFormat::ReadReply(response, url, plain, "T3stKey-16chars!");
    if (result.outcome != cb::AttemptOutcome::Reply) return 0;
    try {
        auto envelope = engine::FromJson<cb::ServerResponse<std::vector<cb::GameDataItem>>>(result.reply);
    } catch (const engine::RecordError&) {
    } catch (const engine::JsonError&) {
    }
    return 0;
}
