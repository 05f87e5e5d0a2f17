// What the server takes from a request, and how it adds up what it stored. A client can be forged,
// so every body is held to these before its family reads it: no text longer than its limit, no
// number that JSON cannot write back, and whole numbers only inside the range that their column and
// the game's tables allow. Sums and totals over stored values stop at the largest 64-bit value
// instead of wrapping, so one player's numbers never break another player's board.
#pragma once
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/records/json.h"

namespace cb::local {

// Every text of a body, at any depth, and every member name: at most this many bytes, unless the
// endpoint gives the top-level member a limit of its own (`TextLimit`).
inline constexpr std::size_t kMaxTextBytes = 1024;

// A top-level member whose texts, at any depth below it, have a limit other than `kMaxTextBytes`:
// a saved document's text is long, a worn skin's id is short.
struct TextLimit {
    std::string_view member;
    std::size_t maxBytes = kMaxTextBytes;
};

// Why the body cannot be taken (a text past its limit, a number past double range), or nothing.
std::optional<std::string> CheckBody(const engine::Json& body, std::span<const TextLimit> limits);

// False when any number in the value is not finite: "1e999" reads as infinity and would be written
// back as null, so a value holding one is refused rather than stored changed.
bool HoldsOnlyFiniteNumbers(const engine::Json& value);

// An integer member of a body inside [min, max]. Absent, another type (a fraction, a text, a number
// past 64 bits) or a value outside the range is nothing: a value that does not fit is refused, never
// stored cut or clamped.
struct WholeRange {
    int64_t min = std::numeric_limits<int64_t>::min();
    int64_t max = std::numeric_limits<int64_t>::max();
};
std::optional<int64_t> WholeNumber(const engine::Json& body, std::string_view key, WholeRange range = {});

// One whole-number member of a result and the range it must hold.
struct WholeField {
    std::string_view name;
    WholeRange range;
};
// Copies every field into `record`, in order; the name of the first that is absent, not a whole
// number or outside its range, and then `record` is not to be stored.
std::optional<std::string_view> ReadWholeFields(const engine::Json& body, std::span<const WholeField> fields,
                                                engine::Json& record);

// The same for a member that may be left out: absent gives `fallback`, present must fit.
std::optional<int64_t> WholeNumberOr(const engine::Json& body, std::string_view key, WholeRange range,
                                     int64_t fallback);

// The ranges of the store's usual columns.
inline constexpr WholeRange kNonNegative{0, std::numeric_limits<int64_t>::max()};
inline constexpr WholeRange kInt32{std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()};
inline constexpr WholeRange kNonNegativeInt32{0, std::numeric_limits<int32_t>::max()};

// The largest attack, combat power or damage the server takes. No account the tables can make comes
// near it, and a board of any size adds thousands of them without reaching the 64-bit limit.
inline constexpr int64_t kMaxStrength = 1'000'000'000'000'000;
inline constexpr WholeRange kStrength{0, kMaxStrength};

// a + b, held at the 64-bit limits instead of wrapping.
int64_t SaturatingAdd(int64_t a, int64_t b);

}  // namespace cb::local
