// The payload cipher shared with the game server and used for the balance tables kept on the
// device. An envelope is the Base64 text of: a fresh random IV, the AES-256-CBC ciphertext of the
// zero-padded UTF-8 text, and an HMAC-SHA256 tag over the ciphertext alone. The key of both is the
// SHA-256 of the password. Decryption inflates gzip content (raw, or as Base64 text) on the way.
// The layout is fixed byte for byte: servers and stored files depend on it.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace cb {

class SVCrypt {
public:
    static constexpr int kIvSize = 16;
    static constexpr size_t kTagSize = 32;

    // The envelope, or "" on any failure.
    static std::string AESEncrypt256(std::string_view input, std::string_view password, int ivSize);
    // The plain text, or "" on any failure (not Base64, too short, wrong tag, broken blocks).
    static std::string AESDecrypt256(std::string_view input, std::string_view password, int ivSize);

    static std::array<uint8_t, 32> GetSha256Hash(std::string_view password);
    // From the system's secure random source.
    static void SetRandIV(std::vector<uint8_t>& buffer);
    static std::array<uint8_t, 32> GenerateNewHMAC(std::string_view password, const uint8_t* data,
                                                   size_t size);
    // Same length and bytes, compared in constant time.
    static bool CheckHmac(const uint8_t* expected, size_t expectedSize, const uint8_t* computed,
                          size_t computedSize);
    // The inflated bytes of a gzip stream (trailing bytes after the stream are ignored), else the
    // input unchanged.
    static std::vector<uint8_t> TryDecompressGzip(const std::vector<uint8_t>& bytes);

    static std::string Base64Encode(const uint8_t* data, size_t size);
    // Standard alphabet with "=" padding; false for anything else.
    static bool Base64Decode(std::string_view text, std::vector<uint8_t>& out);
};

}  // namespace cb
