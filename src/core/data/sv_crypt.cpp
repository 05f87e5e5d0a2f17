// The cipher is one of the few places outside the engine that speaks to a library directly: the
// local server links the same code, so both ends agree byte for byte.
#include "core/data/sv_crypt.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>
#include <openssl/sha.h>
#include <zlib.h>

#include <memory>
#include <optional>
#include <stdexcept>

namespace cb {
namespace {

constexpr size_t kBlock = 16;
// These three bytes fill exactly four Base64 characters, so the prefix is the same whatever bytes
// follow them.
constexpr std::string_view kGzipBase64Prefix = "H4sI";  // Base64 of the bytes 1F 8B 08
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Owns the library context, so the throws in RunCbc release it as well as the normal return does.
struct CipherContext {
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    ~CipherContext() { EVP_CIPHER_CTX_free(ctx); }
};

// AES-256-CBC without the library's padding: the caller pads with zeros, the receiver keeps them.
std::vector<uint8_t> RunCbc(bool encrypt, const std::array<uint8_t, 32>& key, const uint8_t* iv,
                            const uint8_t* data, size_t size) {
    // With padding off the library cannot complete a partial block. On decryption this rejects an
    // envelope whose ciphertext length is not a multiple of 16, and the caller turns the throw
    // into "".
    if (size % kBlock != 0) throw std::runtime_error("not a whole number of blocks");
    CipherContext c;
    if (!c.ctx || EVP_CipherInit_ex(c.ctx, EVP_aes_256_cbc(), nullptr, key.data(), iv, encrypt ? 1 : 0) != 1)
        throw std::runtime_error("cipher set-up failed");
    // With padding left on, encryption would add a whole block to aligned input, and decryption
    // would take the closing zeros for malformed padding and fail.
    EVP_CIPHER_CTX_set_padding(c.ctx, 0);
    // One spare block leaves the library room to write; the resize at the end cuts the buffer to
    // the bytes really produced.
    std::vector<uint8_t> out(size + kBlock);
    int written = 0, tail = 0;
    if (size > 0 && EVP_CipherUpdate(c.ctx, out.data(), &written, data, static_cast<int>(size)) != 1)
        throw std::runtime_error("cipher failed");
    if (EVP_CipherFinal_ex(c.ctx, out.data() + written, &tail) != 1)
        throw std::runtime_error("cipher failed");
    out.resize(static_cast<size_t>(written + tail));
    return out;
}

// Zeros that belonged to the text itself cannot be told from the cipher's padding, so they are
// removed too. Zeros inside the text stay.
std::string WithoutTrailingNuls(const uint8_t* data, size_t size) {
    while (size > 0 && data[size - 1] == 0) --size;
    return std::string(reinterpret_cast<const char*>(data), size);
}

// The inflated bytes of a gzip stream; nothing when the bytes are not one.
std::optional<std::vector<uint8_t>> Inflate(const std::vector<uint8_t>& bytes) {
    if (bytes.size() < 2 || bytes[0] != 0x1F || bytes[1] != 0x8B) return std::nullopt;
    z_stream stream{};
    // Adding 16 to the window bits makes zlib expect the gzip wrapper, so its trailer with
    // checksum and length is verified before Z_STREAM_END is reported.
    if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK) return std::nullopt;
    std::vector<uint8_t> out;
    std::array<uint8_t, 16384> chunk{};
    stream.next_in = const_cast<Bytef*>(bytes.data());
    stream.avail_in = static_cast<uInt>(bytes.size());
    int status = Z_OK;
    // Stops at the end of the gzip stream: zero padding of the cipher may follow it.
    while (status == Z_OK) {
        stream.next_out = chunk.data();
        stream.avail_out = static_cast<uInt>(chunk.size());
        status = inflate(&stream, Z_NO_FLUSH);
        if (status != Z_OK && status != Z_STREAM_END) break;
        out.insert(out.end(), chunk.data(), chunk.data() + (chunk.size() - stream.avail_out));
        // Input used up with room left in the chunk means the stream stopped early. A full chunk
        // may hide pending output even when no input is left, so that case goes round once more.
        if (status == Z_OK && stream.avail_in == 0 && stream.avail_out != 0) break;  // truncated
    }
    inflateEnd(&stream);
    // Output gathered before an error or a premature end is discarded; callers get the whole
    // content or nothing.
    if (status != Z_STREAM_END) return std::nullopt;
    return out;
}

}  // namespace

std::array<uint8_t, 32> SVCrypt::GetSha256Hash(std::string_view password) {
    std::array<uint8_t, 32> digest{};
    SHA256(reinterpret_cast<const unsigned char*>(password.data()), password.size(), digest.data());
    return digest;
}

void SVCrypt::SetRandIV(std::vector<uint8_t>& buffer) {
    if (buffer.empty()) return;
    if (RAND_bytes(buffer.data(), static_cast<int>(buffer.size())) != 1)
        throw std::runtime_error("no secure random bytes");
}

std::array<uint8_t, 32> SVCrypt::GenerateNewHMAC(std::string_view password, const uint8_t* data,
                                                 size_t size) {
    std::array<uint8_t, 32> key = GetSha256Hash(password);
    std::array<uint8_t, 32> tag{};
    unsigned int length = 0;
    // An empty vector may hand over a null pointer, so zero bytes are hashed from a real address.
    // Empty ciphertext therefore still gets a proper tag.
    static const uint8_t kEmpty = 0;
    HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), size ? data : &kEmpty, size, tag.data(),
         &length);
    return tag;
}

bool SVCrypt::CheckHmac(const uint8_t* expected, size_t expectedSize, const uint8_t* computed,
                        size_t computedSize) {
    // The sizes are compared first, so the byte comparison never reads past the shorter buffer.
    return expectedSize == computedSize && CRYPTO_memcmp(expected, computed, expectedSize) == 0;
}

std::vector<uint8_t> SVCrypt::TryDecompressGzip(const std::vector<uint8_t>& bytes) {
    return Inflate(bytes).value_or(bytes);
}

// Packs three bytes into 24 bits and cuts them into four 6-bit indexes. The single byte 0x4D gives
// n = 0x4D0000, indexes 19 and 16, and so "TQ==".
std::string SVCrypt::Base64Encode(const uint8_t* data, size_t size) {
    std::string out;
    out.reserve((size + 2) / 3 * 4);
    for (size_t i = 0; i < size; i += 3) {
        uint32_t n = static_cast<uint32_t>(data[i]) << 16;
        if (i + 1 < size) n |= static_cast<uint32_t>(data[i + 1]) << 8;
        if (i + 2 < size) n |= data[i + 2];
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        out += i + 1 < size ? kAlphabet[(n >> 6) & 63] : '=';
        out += i + 2 < size ? kAlphabet[n & 63] : '=';
    }
    return out;
}

// Empty text succeeds with an empty result. After a false return, out may hold the groups decoded
// before the bad character, so callers must not use it.
bool SVCrypt::Base64Decode(std::string_view text, std::vector<uint8_t>& out) {
    out.clear();
    if (text.size() % 4 != 0) return false;
    auto value = [](char c) -> int {
        if (c >= 'A' && c <= 'Z') return c - 'A';
        if (c >= 'a' && c <= 'z') return c - 'a' + 26;
        if (c >= '0' && c <= '9') return c - '0' + 52;
        if (c == '+') return 62;
        if (c == '/') return 63;
        return -1;
    };
    out.reserve(text.size() / 4 * 3);
    for (size_t i = 0; i < text.size(); i += 4) {
        bool last = i + 4 == text.size();
        int pad = 0;
        uint32_t n = 0;
        for (size_t j = 0; j < 4; ++j) {
            char c = text[i + j];
            // Padding counts only in the last two places of the final group; anywhere else "="
            // falls through to value() and is refused. It still shifts n, so the bytes below sit
            // at the same positions.
            if (c == '=' && last && j >= 2) {
                ++pad;
                n <<= 6;
                continue;
            }
            int v = value(c);
            // The pad test refuses a letter after padding, as in "TQ=A".
            if (v < 0 || pad > 0) return false;
            n = (n << 6) | static_cast<uint32_t>(v);
        }
        // Each "=" stands for one missing byte: "TQ==" yields one byte, a group with one "=" two,
        // and a full group three.
        out.push_back(static_cast<uint8_t>(n >> 16));
        if (pad < 2) out.push_back(static_cast<uint8_t>(n >> 8));
        if (pad < 1) out.push_back(static_cast<uint8_t>(n));
    }
    return true;
}

std::string SVCrypt::AESEncrypt256(std::string_view input, std::string_view password, int ivSize) {
    try {
        // Only 16 is accepted, because the cipher reads one block of IV and the envelope stores no
        // length for it.
        if (ivSize != kIvSize) return {};
        std::array<uint8_t, 32> key = GetSha256Hash(password);
        std::vector<uint8_t> iv(static_cast<size_t>(ivSize));
        SetRandIV(iv);
        // Zero padding: aligned input gets no extra block.
        std::vector<uint8_t> plain(input.begin(), input.end());
        // Rounds up to whole blocks: 5 bytes become 16, 16 stay 16 and 0 stay 0. With 5 bytes the
        // envelope is 16 + 16 + 32 = 64 bytes, or 88 characters of Base64.
        plain.resize((plain.size() + kBlock - 1) / kBlock * kBlock, 0);
        std::vector<uint8_t> cipher = RunCbc(true, key, iv.data(), plain.data(), plain.size());
        std::array<uint8_t, 32> tag = GenerateNewHMAC(password, cipher.data(), cipher.size());
        std::vector<uint8_t> envelope = iv;
        envelope.insert(envelope.end(), cipher.begin(), cipher.end());
        envelope.insert(envelope.end(), tag.begin(), tag.end());
        return Base64Encode(envelope.data(), envelope.size());
    } catch (...) {
        return {};
    }
}

std::string SVCrypt::AESDecrypt256(std::string_view input, std::string_view password, int ivSize) {
    try {
        if (ivSize != kIvSize) return {};
        std::vector<uint8_t> bytes;
        if (!Base64Decode(input, bytes)) return {};
        const size_t iv = static_cast<size_t>(ivSize);
        // Exactly 48 bytes pass: that is the envelope of an empty text, whose result is also "".
        // The check also keeps the subtraction below from wrapping round.
        if (bytes.size() < iv + kTagSize) return {};
        const uint8_t* cipher = bytes.data() + iv;
        const size_t cipherSize = bytes.size() - iv - kTagSize;
        std::array<uint8_t, 32> computed = GenerateNewHMAC(password, cipher, cipherSize);
        // The tag is checked before anything is deciphered. It is keyed from the password, so a
        // wrong password ends here instead of producing garbage text.
        if (!CheckHmac(cipher + cipherSize, kTagSize, computed.data(), computed.size())) return {};
        std::vector<uint8_t> plain = RunCbc(false, GetSha256Hash(password), bytes.data(), cipher, cipherSize);

        // The padding must go before the Base64 attempt, since a zero byte is outside the alphabet
        // and would make the decoder refuse the text.
        std::string text = WithoutTrailingNuls(plain.data(), plain.size());
        // Only a stream that inflates replaces the text: a text that merely begins like Base64
        // gzip is returned as it was enciphered.
        if (text.starts_with(kGzipBase64Prefix)) {
            std::vector<uint8_t> decoded;
            if (Base64Decode(text, decoded))
                if (auto inflated = Inflate(decoded))
                    return WithoutTrailingNuls(inflated->data(), inflated->size());
        }
        // Works on the untrimmed bytes: a gzip trailer often ends in zeros of its own, and cutting
        // them would make the stream look truncated. Plain text passes through and is trimmed
        // below.
        std::vector<uint8_t> inflated = TryDecompressGzip(plain);
        return WithoutTrailingNuls(inflated.data(), inflated.size());
    } catch (...) {
        return {};
    }
}

}  // namespace cb
