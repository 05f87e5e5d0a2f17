// The composite formats of the game's texts, with the pattern and the format code from outside
// (translated texts and tables carry both): an unusable one throws FormatError and nothing else.
#include "engine/values/composite_format.h"
#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    cb::fuzz::FuzzInput input(data, size);
    const int64_t whole = static_cast<int64_t>(input.Byte()) * 9973 - 1000000;
    const double fraction = static_cast<double>(whole) / 7.0;
    std::string_view code = input.Line();
    std::string_view pattern = input.Rest();
    const engine::FormatArg args[] = {whole,
                                      fraction,
                                      static_cast<float>(fraction),
                                      "text",
                                      engine::TimeSpan::FromSeconds(fraction),
                                      engine::DateTime(whole * whole, engine::DateTimeKind::Utc)};
    for (const engine::FormatArg& arg : args) {
        try {
            engine::FormatValue(arg, code);
        } catch (const engine::FormatError&) {
        }
    }
    try {
        engine::CompositeFormat(pattern, args);
    } catch (const engine::FormatError&) {
    }
    return 0;
}
