#include <gtest/gtest.h>

#include "engine/records/json.h"
#include "engine/values/composite_format.h"
#include "engine/values/date_time.h"

using namespace engine;

// Texts from the server, tables and players reach these readers. Whatever the bytes, each answers
// a value or its own error; under the sanitizers this also proves that no read leaves the text.
TEST(HostileInput, ReadersNeverFailOtherwise) {
    const std::string alphabet = "{}[]\":,.-+eE0123456789 \\u\"truefalsnl\xc3\xa9\xff\n";
    uint32_t seed = 0xC011B5EA;
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
    for (int round = 0; round < 4000; ++round) {
        std::string text;
        size_t length = next() % 40;
        for (size_t i = 0; i < length; ++i) text += alphabet[(next() >> 8) % alphabet.size()];
        try {
            Json::Parse(text).Dump();
        } catch (const JsonError&) {
        }
        try {
            Compose(text, 1.5, "x", -7);
        } catch (const FormatError&) {
        }
        (void)DateTime::Parse(text);
        (void)TimeSpan::Parse(text);
        (void)DateTime::Make(2024, 1, 2).Format(text);
    }
}
