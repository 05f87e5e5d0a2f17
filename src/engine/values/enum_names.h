// Enumerations that know their member names. Names drive texts, asset paths and saved records, and
// values arrive from tables and the server that the code never declared, so every operation here
// is defined for an undeclared value: its name is its number, and indexing by it is checked.
//
//     CB_ENUM(EUnitType, int, Marine, Turret, Archon, Bunker = 9, Ninja)
//     EnumName(EUnitType::Bunker) == "Bunker";  EnumName(EUnitType(42)) == "42"
//     ParseEnum<EUnitType>("Ninja") == EUnitType::Ninja
//
// Member values may be integer literals, earlier members, and | << + - between them.
//
// A feature may add a member from its own file, so that a list that many features share needs no
// edit for it; names, parsing and listings then know it as they know the declared ones:
//
//     const EnumMemberRegistration<EEventType> kKind("Festival", EEventType{14});
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

// The name table of one enumeration, built once from the text of its declaration.
class EnumNames {
public:
    EnumNames(std::string_view typeName, std::string_view declaration);
    ~EnumNames();
    EnumNames(const EnumNames&) = delete;
    EnumNames& operator=(const EnumNames&) = delete;

    std::string_view TypeName() const;
    size_t Count() const;
    std::string_view NameAt(size_t index) const;
    int64_t ValueAt(size_t index) const;
    // Position in declaration order of the first member with this value.
    std::optional<size_t> IndexOf(int64_t value) const;
    // A member name, or an integer in decimal text (declared or not, as long as it fits).
    std::optional<int64_t> Parse(std::string_view text, bool ignoreCase = false) const;
    // The member name, or the value in decimal for an undeclared one.
    std::string NameOf(int64_t value) const;
    // A member declared outside the enumeration (EnumMemberRegistration), at static initialisation,
    // before any look-up: listed after the declared ones in the order of its value, so that a
    // listing does not follow the order in which the program was linked. Throws std::logic_error
    // for a name or a value that the enumeration has already.
    void AddMember(std::string_view name, int64_t value) const;

private:
    // Behind a pointer, so that this header instantiates no containers in every file that
    // declares an enumeration.
    struct Table;
    std::unique_ptr<Table> table_;
};

template <typename E>
concept NamedEnum = std::is_enum_v<E> && requires(E e) {
    { CbEnumNames(e) } -> std::same_as<const EnumNames&>;
};

template <typename E>
constexpr auto ToUnderlying(E e) {
    return static_cast<std::underlying_type_t<E>>(e);
}

template <NamedEnum E>
const EnumNames& NamesOf() {
    return CbEnumNames(E{});
}
template <NamedEnum E>
std::string EnumName(E e) {
    return NamesOf<E>().NameOf(static_cast<int64_t>(ToUnderlying(e)));
}
template <NamedEnum E>
bool IsDefined(E e) {
    return NamesOf<E>().IndexOf(static_cast<int64_t>(ToUnderlying(e))).has_value();
}
// By member name or by number; nothing when neither fits the underlying type.
template <NamedEnum E>
std::optional<E> ParseEnum(std::string_view text, bool ignoreCase = false) {
    using U = std::underlying_type_t<E>;
    auto v = NamesOf<E>().Parse(text, ignoreCase);
    if (!v || !std::in_range<U>(*v)) return std::nullopt;
    return static_cast<E>(static_cast<U>(*v));
}
// Position in declaration order, or nothing for an undeclared value.
template <NamedEnum E>
std::optional<size_t> EnumIndex(E e) {
    return NamesOf<E>().IndexOf(static_cast<int64_t>(ToUnderlying(e)));
}
template <NamedEnum E>
size_t EnumCount() {
    return NamesOf<E>().Count();
}
// Every declared member, in declaration order.
template <NamedEnum E>
std::vector<E> EnumValues() {
    const EnumNames& names = NamesOf<E>();
    std::vector<E> out;
    out.reserve(names.Count());
    for (size_t i = 0; i < names.Count(); ++i)
        out.push_back(static_cast<E>(static_cast<std::underlying_type_t<E>>(names.ValueAt(i))));
    return out;
}

template <NamedEnum E>
class EnumMemberRegistration {
public:
    EnumMemberRegistration(std::string_view name, E value) {
        NamesOf<E>().AddMember(name, static_cast<int64_t>(ToUnderlying(value)));
    }
};

// The element of a table indexed by an enumeration's value, or null when the value lies outside
// it. Tables that follow an enumeration must not be indexed by a value from outside unchecked.
template <typename E, typename Container>
auto AtEnum(Container& table, E e) -> decltype(&table[0]) {
    auto v = static_cast<long long>(ToUnderlying(e));
    if (v < 0 || static_cast<unsigned long long>(v) >= std::size(table)) return nullptr;
    return &table[static_cast<size_t>(v)];
}

}  // namespace engine

// At namespace scope.
#define CB_ENUM(Name, Base, ...)                                           \
    enum class Name : Base { __VA_ARGS__ };                                \
    [[maybe_unused]] inline const ::engine::EnumNames& CbEnumNames(Name) { \
        static const ::engine::EnumNames names(#Name, #__VA_ARGS__);       \
        return names;                                                      \
    }

// Inside a class or struct.
#define CB_MEMBER_ENUM(Name, Base, ...)                              \
    enum class Name : Base { __VA_ARGS__ };                          \
    friend const ::engine::EnumNames& CbEnumNames(Name) {            \
        static const ::engine::EnumNames names(#Name, #__VA_ARGS__); \
        return names;                                                \
    }
