// A saved document as a load reply hands it over: its key, then its JSON text, decoded into the
// record its feature registered.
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
    return 0;
}
