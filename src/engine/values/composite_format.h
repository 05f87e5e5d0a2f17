// Composite formatting in the invariant culture, as the game's texts spell it: "{0:F1}K",
// "{1:N0}", "{0,-6:D2}", "{0:0.##}", "{{" for a brace. The process locale is never read.
//
//     Compose("{0:F1}K", 1.25f) == "1.3K";  Compose("{0:N0} gold", 1234567) == "1,234,567 gold"
//
// A placeholder beyond the arguments, one that is not a number, an unbalanced brace or a format
// code that the argument does not take throws FormatError; TryCompose answers nothing instead.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/values/date_time.h"
#include "engine/values/enum_names.h"

namespace engine {

class FormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One argument of a composite format. Floats and doubles stay apart: a float prints with a
// float's digits (0.1f reads 0.1). Texts are viewed, not copied: they must outlive the call.
class FormatArg {
public:
    enum class Kind : uint8_t { Int, UInt, Float, Double, Text, Bool, Date, Span };

    template <typename T>
        requires(std::is_integral_v<T> && !std::is_same_v<T, bool>)
    FormatArg(T v) : kind_(std::is_signed_v<T> ? Kind::Int : Kind::UInt), bits_(sizeof(T) * 8) {
        if constexpr (std::is_signed_v<T>)
            i_ = v;
        else
            u_ = v;
    }
    FormatArg(bool v) : kind_(Kind::Bool), i_(v) {}
    FormatArg(float v) : kind_(Kind::Float), d_(v) {}
    FormatArg(double v) : kind_(Kind::Double), d_(v) {}
    FormatArg(const char* v) : kind_(Kind::Text), text_(v ? v : "") {}
    FormatArg(std::string_view v) : kind_(Kind::Text), text_(v) {}
    FormatArg(const std::string& v) : kind_(Kind::Text), text_(v) {}
    FormatArg(DateTime v) : kind_(Kind::Date), dateKind_(v.Kind()), i_(v.Ticks()) {}
    FormatArg(TimeSpan v) : kind_(Kind::Span), i_(v.Ticks()) {}
    // An enumeration prints its member name (its number when undeclared).
    template <NamedEnum E>
    FormatArg(E e) : FormatArg(static_cast<int64_t>(ToUnderlying(e))) {
        const EnumNames& names = NamesOf<E>();
        if (auto index = names.IndexOf(i_)) {
            kind_ = Kind::Text;
            text_ = names.NameAt(*index);
        }
    }

    Kind kind() const { return kind_; }
    int Bits() const { return bits_; }
    int64_t Int() const { return i_; }
    uint64_t UInt() const { return u_; }
    double Number() const { return d_; }
    std::string_view Text() const { return text_; }
    DateTime Date() const { return DateTime(i_, dateKind_); }
    TimeSpan Span() const { return TimeSpan(i_); }

private:
    Kind kind_;
    uint8_t bits_ = 64;
    DateTimeKind dateKind_ = DateTimeKind::Unspecified;
    union {
        int64_t i_;
        uint64_t u_;
        double d_ = 0;
    };
    std::string_view text_;
};

// The whole composite format; throws FormatError.
std::string CompositeFormat(std::string_view pattern, std::span<const FormatArg> args);
// One value with one format code ("F1", "N0", "D2", "X", "P1", "E3", "G", "0.##", "#,##0",
// "yyyy-MM-dd", ...); an empty code is the value's plain text. Throws FormatError.
std::string FormatValue(const FormatArg& value, std::string_view code = {});

template <typename... Args>
std::string Compose(std::string_view pattern, const Args&... args) {
    const FormatArg list[] = {FormatArg(args)..., FormatArg(0)};
    return CompositeFormat(pattern, std::span<const FormatArg>(list, sizeof...(Args)));
}
template <typename... Args>
std::optional<std::string> TryCompose(std::string_view pattern, const Args&... args) {
    try {
        return Compose(pattern, args...);
    } catch (const FormatError&) {
        return std::nullopt;
    }
}

}  // namespace engine
