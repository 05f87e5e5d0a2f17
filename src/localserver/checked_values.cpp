/*
 * Screens a parsed JSON body and reads range-checked whole numbers out of it. CheckBody goes
 * through the top-level members, picks a text limit for each and runs two recursive walks over its
 * value, one for long texts and one for numbers that are not finite. The first problem ends the
 * check and comes back as a sentence for the refusal; an empty result means none was found. The
 * WholeNumber readers test type and range themselves, and no state is kept between calls.
 */
#include "localserver/checked_values.h"

#include <fmt/format.h>

#include <cmath>

namespace cb::local {
namespace {

// The first text of `value` (or member name) longer than `maxBytes`, described for the refusal.
std::optional<std::string> LongText(const engine::Json& value, std::size_t maxBytes, std::string_view where) {
    // Size counts bytes, not characters, and the limit itself still passes: with a limit of 4,
    // "abcd" is accepted and "abcde" is not.
    if (value.IsString()) {
        if (value.AsString().size() > maxBytes)
            return fmt::format("{} is longer than {} bytes", where, maxBytes);
    } else if (value.IsArray()) {
        for (const engine::Json& element : value.AsArray())
            if (auto found = LongText(element, maxBytes, where)) return found;
    } else if (value.IsObject()) {
        for (const auto& [name, member] : value.AsObject()) {
            if (name.size() > maxBytes)
                return fmt::format("a name in {} is longer than {} bytes", where, maxBytes);
            if (auto found = LongText(member, maxBytes, where)) return found;
        }
    }
    return std::nullopt;
}

std::size_t LimitOf(std::string_view member, std::span<const TextLimit> limits) {
    for (const TextLimit& limit : limits)
        if (limit.member == member) return limit.maxBytes;
    return kMaxTextBytes;
}

}  // namespace

bool HoldsOnlyFiniteNumbers(const engine::Json& value) {
    switch (value.type()) {
        case engine::Json::Type::Double:
            return std::isfinite(value.AsDouble());
        case engine::Json::Type::Array:
            for (const engine::Json& element : value.AsArray())
                if (!HoldsOnlyFiniteNumbers(element)) return false;
            return true;
        case engine::Json::Type::Object:
            for (const auto& [name, member] : value.AsObject())
                if (!HoldsOnlyFiniteNumbers(member)) return false;
            return true;
        default:
            return true;
    }
}

std::optional<std::string> CheckBody(const engine::Json& body, std::span<const TextLimit> limits) {
    // A body that is not an object passes unexamined; WholeNumber finds nothing in it and
    // WholeNumberOr gives its fallback.
    if (!body.IsObject()) return std::nullopt;
    for (const auto& [name, member] : body.AsObject()) {
        // Checked first because the refusals below quote the name, which keeps an overlong one out
        // of the reply.
        if (name.size() > kMaxTextBytes)
            return fmt::format("a member name is longer than {} bytes", kMaxTextBytes);
        if (auto found = LongText(member, LimitOf(name, limits), name)) return found;
        if (!HoldsOnlyFiniteNumbers(member)) return fmt::format("{} holds a number past double range", name);
    }
    return std::nullopt;
}

std::optional<int64_t> WholeNumber(const engine::Json& body, std::string_view key, WholeRange range) {
    const engine::Json* value = body.IsObject() ? body.Find(key) : nullptr;
    if (!value || !value->IsInt()) return std::nullopt;
    const int64_t number = value->AsInt();
    // Both ends belong to the range: with {0, 10}, 10 is returned and 11 gives nothing.
    if (number < range.min || number > range.max) return std::nullopt;
    return number;
}

std::optional<int64_t> WholeNumberOr(const engine::Json& body, std::string_view key, WholeRange range,
                                     int64_t fallback) {
    // Only absence earns the fallback, which is not held to the range. With {1, 10} and fallback
    // 0, a missing member gives 0, while a stored 50 gives nothing.
    if (!body.IsObject() || !body.Find(key)) return fallback;
    return WholeNumber(body, key, range);
}

std::optional<std::string_view> ReadWholeFields(const engine::Json& body, std::span<const WholeField> fields,
                                                engine::Json& record) {
    for (const WholeField& field : fields) {
        const std::optional<int64_t> value = WholeNumber(body, field.name, field.range);
        // Fields before the failing one are already in `record`: if the second of three fails, the
        // first has been written.
        if (!value) return field.name;
        record[field.name] = *value;
    }
    return std::nullopt;
}

int64_t SaturatingAdd(int64_t a, int64_t b) {
    int64_t sum = 0;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    // A sum overflows only when both numbers have the same sign, so the sign of `b` tells which
    // limit was passed: max + 1 stays at max, min + -1 at min.
    return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
}

}  // namespace cb::local
