// A saved document as a load reply hands it over: its key, then its JSON text, decoded into the
// record its feature registered. The document is also written as the autosave writes one, and read
// back again.
#include "engine/records/json.h"
#include "fuzz/fuzz_input.h"
#include "player/save/save_kinds.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    cb::fuzz::FuzzInput input(data, size);
    std::optional<cb::ESaveDataType> kind = cb::GetDataTypeFromSaveKey(input.Line());
    if (!kind) kind = static_cast<cb::ESaveDataType>(input.Byte() % 70);
    engine::Json document;
    try {
        document = engine::Json::Parse(input.Rest());
    } catch (const engine::JsonError&) {
        return 0;
    }
    cb::DeserializeDataByType(*kind, document);
    // A text read as it stands may hold bytes that are no UTF-8, which the writer mends, and so two
    // member names may come to be one: once read back, writing and reading again changes nothing.
    const engine::Json reread = engine::Json::Parse(document.Dump());
    const std::string written = reread.Dump();
    if (engine::Json::Parse(written).Dump() != written || engine::Json::Parse(reread.Dump(2)) != reread)
        __builtin_trap();
    return 0;
}
