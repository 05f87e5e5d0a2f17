// How one JSON value becomes a field's value: the conversions that record reading allows.
#include <fmt/format.h>

#include <cmath>

#include "engine/records/json_traits.h"
#include "engine/values/invariant_text.h"
#include "engine/values/numeric.h"

namespace engine::detail {

namespace {

// Names the value's type for an error message and shows its content where that is short: text is
// cut to 40 characters, so 41 print as 40 and "...". Lists, objects and null give their type name
// alone.
std::string Describe(const Json& value) {
    constexpr size_t kPreview = 40;
    if (value.IsString()) {
        const std::string& s = value.AsString();
        return fmt::format("text \"{}{}\"", s.substr(0, kPreview), s.size() > kPreview ? "..." : "");
    }
    if (value.IsNumber() || value.IsBool()) return fmt::format("{} {}", value.TypeName(), value.Dump());
    return std::string(value.TypeName());
}

[[noreturn]] void OutOfRange(const FieldPath* path, const Json& value) {
    throw RecordError(path, fmt::format("{} is out of range for this field", Describe(value)));
}

// A double becomes an integer as the rules of the game round: halves to the even neighbour.
int64_t WholeFromDouble(double d, int64_t low, int64_t high, const FieldPath* path, const Json& value) {
    // NaN compares false with both bounds and would pass the range test below, so it has to be
    // stopped here.
    if (!std::isfinite(d)) OutOfRange(path, value);
    // Rounding comes before the range test, so the rounded value is what must fit. With a range of
    // 0 to 255, 254.5 becomes 254 and is accepted, 255.5 becomes 256 and is refused, and -0.5
    // becomes zero and is accepted.
    d = RoundHalfEven(d);
    // high + 1 as a double is exact for every integer type's maximum (2^n - 1 rounds up to 2^n).
    if (d < static_cast<double>(low) || d >= static_cast<double>(high) + 1.0) OutOfRange(path, value);
    return SaturatingCast<int64_t>(d);
}

}  // namespace

// Throws on every call, which is why the readers below can end on it without returning a value.
void WrongValue(const FieldPath* path, const Json& value, std::string_view expected) {
    throw RecordError(path, fmt::format("expected {}, found {}", expected, Describe(value)));
}

int64_t ReadInteger(const Json& value, int64_t low, int64_t high, const FieldPath* path) {
    switch (value.type()) {
        case Json::Type::Int: {
            int64_t v = value.AsInt();
            if (v < low || v > high) OutOfRange(path, value);
            return v;
        }
        case Json::Type::Double:
            return WholeFromDouble(value.AsDouble(), low, high, path, value);
        case Json::Type::Bool:
            return value.AsBool() ? 1 : 0;
        case Json::Type::String: {
            // Whole numbers are tried first because a double cannot hold them all:
            // 9007199254740993 would lose its last digit. Text such as "2.5" falls through to the
            // double and rounds to 2.
            if (auto v = ParseInt64(value.AsString())) {
                if (*v < low || *v > high) OutOfRange(path, value);
                return *v;
            }
            if (auto d = ParseDouble(value.AsString())) return WholeFromDouble(*d, low, high, path, value);
            break;
        }
        default:
            break;
    }
    WrongValue(path, value, "a whole number");
}

// Text is tried as unsigned first, since values above INT64_MAX do not fit the signed path.
// Whatever does not parse that way, and every value that is not text, goes through ReadInteger
// with a lower bound of 0.
uint64_t ReadUnsigned(const Json& value, uint64_t high, const FieldPath* path) {
    if (value.IsString()) {
        if (auto v = ParseUInt64(value.AsString())) {
            if (*v > high) OutOfRange(path, value);
            return *v;
        }
    }
    // ReadInteger takes signed bounds, so a larger maximum is capped at INT64_MAX; a plain cast
    // would turn it negative. A maximum of 255 stays 255.
    int64_t limit = high > static_cast<uint64_t>(INT64_MAX) ? INT64_MAX : static_cast<int64_t>(high);
    return static_cast<uint64_t>(ReadInteger(value, 0, limit, path));
}

double ReadNumber(const Json& value, const FieldPath* path) {
    switch (value.type()) {
        case Json::Type::Int:
        case Json::Type::Double:
            return value.AsDouble();
        case Json::Type::Bool:
            return value.AsBool() ? 1 : 0;
        case Json::Type::String:
            if (auto d = ParseDouble(value.AsString())) return *d;
            break;
        default:
            break;
    }
    WrongValue(path, value, "a number");
}

// Numbers and text follow different rules: any number other than zero is true, so 2 and 0.5 are,
// while text must be true, false, 1 or 0, and "2" throws.
bool ReadBool(const Json& value, const FieldPath* path) {
    switch (value.type()) {
        case Json::Type::Bool:
            return value.AsBool();
        case Json::Type::Int:
        case Json::Type::Double:
            return value.AsDouble() != 0;
        case Json::Type::String: {
            std::string_view s = TrimBlanks(value.AsString());
            if (EqualsIgnoreCase(s, "true") || s == "1") return true;
            if (EqualsIgnoreCase(s, "false") || s == "0") return false;
            break;
        }
        default:
            break;
    }
    WrongValue(path, value, "true or false");
}

// Scalars become their text, so 3 reads as "3" and true as "true". Null, lists and objects throw,
// so a caller that lets null keep the old value must test for it first.
std::string ReadText(const Json& value, const FieldPath* path) {
    switch (value.type()) {
        case Json::Type::String:
            return value.AsString();
        case Json::Type::Int:
            return std::to_string(value.AsInt());
        case Json::Type::Double:
            return ShortestText(value.AsDouble());
        case Json::Type::Bool:
            return value.AsBool() ? "true" : "false";
        default:
            break;
    }
    WrongValue(path, value, "text");
}

int64_t ReadEnum(const Json& value, const EnumNames* names, int64_t low, int64_t high,
                 const FieldPath* path) {
    // A number is held only to the range from low to high; it need not belong to a named member.
    if (!value.IsString()) return ReadInteger(value, low, high, path);
    // Without a name table, the text itself has to be a whole number.
    std::optional<int64_t> v = names ? names->Parse(value.AsString(), true) : ParseInt64(value.AsString());
    if (!v) {
        std::string member =
            names ? fmt::format("a member of {}", names->TypeName()) : std::string("a number");
        WrongValue(path, value, member);
    }
    if (*v < low || *v > high) OutOfRange(path, value);
    return *v;
}

// JSON object keys are text, so a map with integer keys parses them here. There is no rounding as
// in ReadInteger, so the key "2.5" throws.
int64_t ReadIntegerKey(std::string_view key, const FieldPath* path) {
    if (auto v = ParseInt64(key)) return *v;
    throw RecordError(path, fmt::format("the key \"{}\" is not a whole number", key));
}

int64_t ReadEnumKey(std::string_view key, const EnumNames* names, const FieldPath* path) {
    std::optional<int64_t> v = names ? names->Parse(key, true) : ParseInt64(key);
    if (v) return *v;
    throw RecordError(
        path, fmt::format("the key \"{}\" is not a member of {}", key, names ? names->TypeName() : "it"));
}

// Null keeps the present value, and out is assigned only after a successful parse, so a refused
// text leaves it as it was. ReadTimeSpan works the same way.
void ReadDateTime(const Json& value, DateTime& out, const FieldPath* path) {
    if (value.IsNull()) return;
    if (value.IsString()) {
        if (auto date = DateTime::Parse(value.AsString())) {
            out = *date;
            return;
        }
    }
    WrongValue(path, value, "an ISO 8601 date");
}

void ReadTimeSpan(const Json& value, TimeSpan& out, const FieldPath* path) {
    if (value.IsNull()) return;
    if (value.IsString()) {
        if (auto span = TimeSpan::Parse(value.AsString())) {
            out = *span;
            return;
        }
    }
    WrongValue(path, value, "a time span such as 1.02:03:04");
}

void ReadColor(const Json& value, Color& out, const FieldPath* path) {
    if (value.IsNull()) return;
    if (value.IsString()) {
        if (auto color = Color::Parse(TrimBlanks(value.AsString()))) {
            out = *color;
            return;
        }
    } else if (value.IsObject()) {
        // Parts are gathered in a new Color, so one that is absent takes Color's own default and
        // not the value in out, and a part that throws leaves out untouched. The two arrays pair
        // up by position and must keep the same order.
        Color c;
        float* parts[] = {&c.r, &c.g, &c.b, &c.a};
        const char* names[] = {"r", "g", "b", "a"};
        for (int i = 0; i < 4; ++i) {
            if (const Json* part = value.FindIgnoreCase(names[i])) {
                // Adds the part to the path, so an error under a field tint names tint.g.
                FieldPath here{path, names[i]};
                *parts[i] = NarrowToFloat(ReadNumber(*part, &here));
            }
        }
        out = c;
        return;
    }
    WrongValue(path, value, "a colour such as #ffcc00");
}

// Writes two hex digits for each part, alpha last and always present: 255, 204, 0, 255 gives
// "#ffcc00ff".
Json WriteColor(const Color& c) {
    return Json(fmt::format("#{:02x}{:02x}{:02x}{:02x}", c.R8(), c.G8(), c.B8(), c.A8()));
}

void ReadVec2(const Json& value, Vec2& out, const FieldPath* path) {
    if (value.IsNull()) return;
    if (value.IsObject()) {
        // Unlike a colour's parts, an absent axis keeps its value: {"x": 5} read into (1, 2) gives
        // (5, 2).
        if (const Json* x = value.FindIgnoreCase("x")) out.x = NarrowToFloat(ReadNumber(*x, path));
        if (const Json* y = value.FindIgnoreCase("y")) out.y = NarrowToFloat(ReadNumber(*y, path));
        return;
    }
    // A list must hold exactly two numbers; other lengths fall through to the error at the end.
    if (value.IsArray() && value.size() == 2) {
        out = {NarrowToFloat(ReadNumber(value[size_t{0}], path)),
               NarrowToFloat(ReadNumber(value[size_t{1}], path))};
        return;
    }
    if (value.IsString()) {
        const std::string& s = value.AsString();
        size_t comma = s.find(',');
        if (comma != std::string::npos) {
            // Splits at the first comma, so "10,20" gives 10 and 20. Both halves must parse before
            // out is touched.
            auto x = ParseDouble(std::string_view(s).substr(0, comma));
            auto y = ParseDouble(std::string_view(s).substr(comma + 1));
            if (x && y) {
                out = {NarrowToFloat(*x), NarrowToFloat(*y)};
                return;
            }
        }
    }
    WrongValue(path, value, "a point such as \"10,20\"");
}

}  // namespace engine::detail
