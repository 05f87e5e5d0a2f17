// The payload cipher on text that came from outside: deciphering never fails loudly, and what it
// enciphers always deciphers back.
#include <cstdlib>

#include "core/data/sv_crypt.h"
#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    cb::fuzz::FuzzInput input(data, size);
    std::string_view password = input.Line();
    std::string_view text = input.Rest();
    cb::SVCrypt::AESDecrypt256(text, password, cb::SVCrypt::kIvSize);
    std::vector<uint8_t> bytes;
    if (cb::SVCrypt::Base64Decode(text, bytes)) cb::SVCrypt::TryDecompressGzip(bytes);
    // A round trip keeps the text, unless it ends in the zero bytes that pad the last block.
    if (!text.empty() && text.back() != '\0') {
        std::string sealed = cb::SVCrypt::AESEncrypt256(text, password, cb::SVCrypt::kIvSize);
        if (cb::SVCrypt::AESDecrypt256(sealed, password, cb::SVCrypt::kIvSize) != text) std::abort();
    }
    return 0;
}
