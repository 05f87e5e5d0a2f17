// Label markup: every element points at a style, a link and a sprite that exist.
#include <cstdlib>

#include "engine/text/rich_text.h"
#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    cb::fuzz::FuzzInput input(data, size);
    const bool literal = input.Byte() & 1;
    engine::RichText text = engine::RichText::Parse(input.Rest(), literal);
    for (const engine::TextElement& element : text.elements) {
        if (element.style < 0 || element.style >= static_cast<int>(text.styles.size())) std::abort();
        if (element.sprite >= static_cast<int>(text.sprites.size())) std::abort();
        int link = text.styles[element.style].link;
        if (link >= static_cast<int>(text.links.size())) std::abort();
    }
    return 0;
}
