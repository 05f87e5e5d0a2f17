/*
 * Puts texts through encryption and back and, through Decode, looks at the raw bytes of the Base64
 * envelope or alters them. Those bytes are a 16-byte IV, the ciphertext and a 32-byte tag, so the
 * offsets used below follow from that order. A failed decryption shows as an empty string. Content
 * that is gzip, raw or as Base64, comes back from decryption already inflated.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "core/data/sv_crypt.h"

namespace cb {
namespace {

constexpr std::string_view kPassword = "Kp5wV0cY4hYu7CkX";

// Adding 16 to the window bits makes zlib write a gzip header and trailer instead of its own; the
// stream then starts with 1F 8B 08.
std::vector<uint8_t> Gzip(std::string_view text) {
    z_stream s{};
    deflateInit2(&s, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    // The spare 64 bytes hold the header, the trailer and the growth of a short text that does not
    // shrink, so a single Z_FINISH call can complete it.
    std::vector<uint8_t> out(text.size() + 64);
    s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    s.avail_in = static_cast<uInt>(text.size());
    s.next_out = out.data();
    s.avail_out = static_cast<uInt>(out.size());
    deflate(&s, Z_FINISH);
    out.resize(s.total_out);
    deflateEnd(&s);
    return out;
}

// Uses EXPECT because gtest's ASSERT macros can only return from a void function.
std::vector<uint8_t> Decode(const std::string& envelope) {
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(SVCrypt::Base64Decode(envelope, bytes));
    return bytes;
}

TEST(SVCryptTest, RoundTripsWithAFreshIvEachTime) {
    for (std::string text : {std::string(""), std::string("{\"datas\":[]}"), std::string(16, 'a'),
                             std::string("점검 중입니다 / メンテナンス")}) {
        std::string a = SVCrypt::AESEncrypt256(text, kPassword, 16);
        std::string b = SVCrypt::AESEncrypt256(text, kPassword, 16);
        EXPECT_NE(a, b);
        EXPECT_EQ(SVCrypt::AESDecrypt256(a, kPassword, 16), text);
        EXPECT_EQ(SVCrypt::AESDecrypt256(b, kPassword, 16), text);
    }
}

TEST(SVCryptTest, LayoutIsIvCiphertextTagWithZeroPadding) {
    std::vector<uint8_t> aligned = Decode(SVCrypt::AESEncrypt256(std::string(32, 'x'), kPassword, 16));
    EXPECT_EQ(aligned.size(), 16u + 32u + 32u);  // an aligned text gets no extra block
    // Three bytes are padded with 13 zeros to one block, so the envelope is 16 + 16 + 32 = 64
    // bytes. The size is asserted because the lines below read at fixed offsets.
    std::vector<uint8_t> shortText = Decode(SVCrypt::AESEncrypt256("abc", kPassword, 16));
    ASSERT_EQ(shortText.size(), 16u + 16u + 32u);
    // The tag covers the ciphertext alone.
    auto tag = SVCrypt::GenerateNewHMAC(kPassword, shortText.data() + 16, 16);
    EXPECT_TRUE(std::equal(tag.begin(), tag.end(), shortText.end() - 32));
}

TEST(SVCryptTest, TamperingAndJunkGiveNothing) {
    std::string envelope = SVCrypt::AESEncrypt256("some table", kPassword, 16);
    std::vector<uint8_t> bytes = Decode(envelope);
    for (size_t at : {size_t(16), bytes.size() - 1}) {  // ciphertext, tag
        std::vector<uint8_t> broken = bytes;
        broken[at] ^= 1;
        EXPECT_EQ(SVCrypt::AESDecrypt256(SVCrypt::Base64Encode(broken.data(), broken.size()), kPassword, 16),
                  "");
    }
    // Compared with the text, not with the empty string: the tag does not cover the IV, so this
    // envelope still decrypts, to something else.
    std::vector<uint8_t> ivChanged = bytes;
    ivChanged[0] ^= 1;  // only the first block changes
    EXPECT_NE(
        SVCrypt::AESDecrypt256(SVCrypt::Base64Encode(ivChanged.data(), ivChanged.size()), kPassword, 16),
        "some table");
    EXPECT_EQ(SVCrypt::AESDecrypt256(envelope, "another password", 16), "");
    EXPECT_EQ(SVCrypt::AESDecrypt256("not base64 !!", kPassword, 16), "");
    // An IV and a tag alone take 16 + 32 = 48 bytes; 47 is the longest input that cannot hold
    // both.
    std::vector<uint8_t> tooShort(47, 1);
    EXPECT_EQ(SVCrypt::AESDecrypt256(SVCrypt::Base64Encode(tooShort.data(), tooShort.size()), kPassword, 16),
              "");
}

TEST(SVCryptTest, GzipContentIsInflatedRawOrAsBase64) {
    std::string table = R"({"datas":[{"id":1,"name":"a","value":2.5}]})";
    std::vector<uint8_t> gz = Gzip(table);
    // Built from iterators because the compressed bytes may contain zeros, which would end a C
    // string early.
    std::string raw(gz.begin(), gz.end());
    // The raw stream arrives with the cipher's zero padding still behind it.
    EXPECT_EQ(SVCrypt::AESDecrypt256(SVCrypt::AESEncrypt256(raw, kPassword, 16), kPassword, 16), table);
    std::string asText = SVCrypt::Base64Encode(gz.data(), gz.size());
    // The bytes 1F 8B 08 at the start of a gzip stream always encode to these four characters.
    ASSERT_TRUE(asText.starts_with("H4sI"));
    EXPECT_EQ(SVCrypt::AESDecrypt256(SVCrypt::AESEncrypt256(asText, kPassword, 16), kPassword, 16), table);
    // Texts that begin like Base64 gzip but are not a stream: the second is Base64 and was once
    // handed back as its decoded bytes (found by the cipher fuzzer).
    for (std::string text : {"H4sI not base64", "H4sI", "H4sIAAAA"})
        EXPECT_EQ(SVCrypt::AESDecrypt256(SVCrypt::AESEncrypt256(text, kPassword, 16), kPassword, 16), text);
    // A gzip header with junk behind it comes back unchanged, not as an empty result.
    std::vector<uint8_t> broken = {0x1F, 0x8B, 0x08, 0x00, 'x', 'y'};
    EXPECT_EQ(SVCrypt::TryDecompressGzip(broken), broken);
}

}  // namespace
}  // namespace cb
