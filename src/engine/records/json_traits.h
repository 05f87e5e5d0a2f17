// How each type of field becomes JSON and back: JsonTraits<T> with Write(const T&, Json&) and
// Read(const Json&, T&, const FieldPath*). Scalars, texts, enumerations, containers, optional and
// shared values, records, dates and the engine's math types are here; a type of its own converts
// by specialising JsonTraits. Most code includes record_json.h instead.
//
// Write replaces whatever `out` held. Texts, lists, maps and records write over a document of the
// same shape in place (Json::AssignText, ArrayInPlace, ObjectInPlace), so that a record written
// again into the document of its last write makes the same document without new room.
#pragma once
#include <array>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/vec2.h"
#include "engine/records/fields.h"
#include "engine/records/json.h"
#include "engine/records/record_info.h"
#include "engine/values/date_time.h"
#include "engine/values/enum_names.h"
#include "engine/values/numeric.h"
#include "engine/values/ordered_map.h"

namespace engine {

// Write(const T&, Json&) and Read(const Json&, T&, const FieldPath*).
template <typename T, typename Enable = void>
struct JsonTraits;

// The primary JsonTraits has no definition, so a type without a specialisation fails this test.
// Only the two calls are checked, not their bodies: a vector of an unsupported type passes here
// and fails to compile once its Write or Read is used.
template <typename T>
concept JsonConvertible = requires(const T& c, T& m, Json& j, const Json& cj, const FieldPath* p) {
    JsonTraits<T>::Write(c, j);
    JsonTraits<T>::Read(cj, m, p);
};

// An enumeration field written by member name instead of by value; it reads either form.
template <typename E>
struct EnumByName {
    // Starts at zero, whether or not the enumeration declares a member with that value.
    E value{};
    EnumByName() = default;
    // Together with the conversion back to E, this lets a field of this type be assigned from and
    // used as the plain enumeration.
    EnumByName(E v) : value(v) {}
    operator E() const { return value; }
};

// Declared ahead of its definition because the record specialisation below calls it. Code that
// converts a record needs the definition as well.
template <Record T>
const RecordInfo& InfoOf();

namespace detail {

[[noreturn]] void WrongValue(const FieldPath* path, const Json& value, std::string_view expected);
// The integer templates cast this result to their own type without a further check, so they depend
// on it lying within low..high.
int64_t ReadInteger(const Json& value, int64_t low, int64_t high, const FieldPath* path);
// Separate from ReadInteger because the upper half of uint64_t does not fit an int64_t.
uint64_t ReadUnsigned(const Json& value, uint64_t high, const FieldPath* path);
double ReadNumber(const Json& value, const FieldPath* path);
bool ReadBool(const Json& value, const FieldPath* path);
std::string ReadText(const Json& value, const FieldPath* path);
// names is null for an enumeration without a name table, which leaves nothing to look a text up
// in.
int64_t ReadEnum(const Json& value, const EnumNames* names, int64_t low, int64_t high, const FieldPath* path);
int64_t ReadIntegerKey(std::string_view key, const FieldPath* path);
int64_t ReadEnumKey(std::string_view key, const EnumNames* names, const FieldPath* path);
void ReadDateTime(const Json& value, DateTime& out, const FieldPath* path);
void ReadTimeSpan(const Json& value, TimeSpan& out, const FieldPath* path);
void ReadColor(const Json& value, Color& out, const FieldPath* path);
void ReadVec2(const Json& value, Vec2& out, const FieldPath* path);
Json WriteColor(const Color& c);

// The null result lets a single non-template reader serve enumerations with and without names. The
// constexpr branch keeps NamesOf from being instantiated for a type that has none.
template <typename E>
const EnumNames* NamesIfAny() {
    if constexpr (NamedEnum<E>)
        return &NamesOf<E>();
    else
        return nullptr;
}

// These tests match the exact type: IsOptional is true for std::optional<int> but false for const
// std::optional<int>, so strip qualifiers before asking.
template <typename T>
struct IsEnumByName : std::false_type {};
template <typename E>
struct IsEnumByName<EnumByName<E>> : std::true_type {};
template <typename T>
struct IsStdArray : std::false_type {};
template <typename T, size_t N>
struct IsStdArray<std::array<T, N>> : std::true_type {};
template <typename T>
struct IsOptional : std::false_type {};
template <typename T>
struct IsOptional<std::optional<T>> : std::true_type {};

// Map keys travel as member names.
template <typename K>
struct KeyTraits;
template <>
struct KeyTraits<std::string> {
    static std::string Write(const std::string& k) { return k; }
    static std::string Read(std::string_view k, const FieldPath*) { return std::string(k); }
};
template <typename K>
    requires std::is_integral_v<K>
struct KeyTraits<K> {
    static std::string Write(K k) { return std::to_string(k); }
    static K Read(std::string_view k, const FieldPath* path) {
        int64_t v = ReadIntegerKey(k, path);
        // Compares by value rather than by bit pattern, so a key of -1 is refused for an unsigned
        // K instead of wrapping to its maximum. For int8_t, "200" is refused because the type ends
        // at 127.
        if (!std::in_range<K>(v))
            throw RecordError(path, "the key \"" + std::string(k) + "\" is out of range");
        return static_cast<K>(v);
    }
};
template <typename K>
    requires std::is_enum_v<K>
struct KeyTraits<K> {
    // Named enumerations use the member name as the key, others the decimal value. HasKeysOf
    // compares against this same text, so changing the form makes old documents be rebuilt instead
    // of written over.
    static std::string Write(K k) {
        if constexpr (NamedEnum<K>)
            return EnumName(k);
        else
            return std::to_string(ToUnderlying(k));
    }
    static K Read(std::string_view k, const FieldPath* path) {
        using U = std::underlying_type_t<K>;
        int64_t v = ReadEnumKey(k, NamesIfAny<K>(), path);
        // Checked against the underlying type before the two casts, since the first would silently
        // cut a larger number down: 256 would become 0 in a uint8_t.
        if (!std::in_range<U>(v))
            throw RecordError(path, "the key \"" + std::string(k) + "\" is out of range");
        return static_cast<K>(static_cast<U>(v));
    }
};

// Shared by OrderedMap and std::map. The latter's value_type has a const key, hence the
// remove_const_t wherever KeyTraits is chosen.
template <typename Map>
struct MapTraits {
    using K = typename Map::value_type::first_type;
    using V = typename Map::value_type::second_type;
    static void Write(const Map& m, Json& out) {
        // With the same keys in the same order, map and object are walked in step and just the
        // values are written, with no member added or looked up by name.
        if (HasKeysOf(m, out)) {
            auto member = out.AsObject().begin();
            for (const auto& entry : m) JsonTraits<V>::Write(entry.second, (member++)->second);
            return;
        }
        // Any difference in keys, order or count starts afresh, so members of an earlier write
        // that the map no longer has do not linger.
        out = Json::MakeObject();
        for (const auto& [k, v] : m)
            JsonTraits<V>::Write(v, out[KeyTraits<std::remove_const_t<K>>::Write(k)]);
    }
    // Whether out is an object with the map's keys in the map's order, to be written over in place.
    static bool HasKeysOf(const Map& m, const Json& out) {
        // The size test must come first: the loop below advances the member iterator once for each
        // map entry and has no end check of its own.
        if (!out.IsObject() || out.AsObject().size() != m.size()) return false;
        auto member = out.AsObject().begin();
        for (const auto& entry : m)
            if ((member++)->first != KeyTraits<std::remove_const_t<K>>::Write(entry.first)) return false;
        return true;
    }
    // Null empties the map, unlike a scalar, which null leaves alone. Entries gather in a separate
    // map, so an error in one of them leaves m as it was.
    static void Read(const Json& in, Map& m, const FieldPath* path) {
        if (in.IsNull()) {
            m = Map{};
            return;
        }
        if (!in.IsObject()) WrongValue(path, in, "an object");
        Map result;
        for (const auto& [name, value] : in.AsObject()) {
            // Links this entry to its parent's path for error messages. It lives on the stack, so
            // it is good for the nested reads of this turn and must not be kept.
            FieldPath here{path, name};
            // A fresh value each time, so nothing carries over between entries. With int values,
            // {"a":null} gives the key "a" with 0.
            V item{};
            JsonTraits<V>::Read(value, item, &here);
            auto key = KeyTraits<std::remove_const_t<K>>::Read(name, &here);
            // Picks whichever spelling the map type offers. If two member names read as the same
            // key, the later value wins.
            if constexpr (requires { result.InsertOrAssign(key, std::move(item)); })
                result.InsertOrAssign(key, std::move(item));
            else
                result.insert_or_assign(key, std::move(item));
        }
        m = std::move(result);
    }
};

}  // namespace detail

template <>
struct JsonTraits<bool> {
    static void Write(bool v, Json& out) { out = Json(v); }
    static void Read(const Json& in, bool& v, const FieldPath* path) {
        // Null leaves the field with the value it had, as it does for numbers, texts and
        // enumerations below, so a default set beforehand survives.
        if (!in.IsNull()) v = detail::ReadBool(in, path);
    }
};

// Leaves out bool, which is also an integral type in C++ but has its own specialisation above and
// is written as true or false.
template <typename T>
struct JsonTraits<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static void Write(T v, Json& out) { out = Json(v); }
    static void Read(const Json& in, T& v, const FieldPath* path) {
        if (in.IsNull()) return;
        // The limits of T are passed down as the accepted range, for example 0..255 for uint8_t,
        // and the cast afterwards relies on them.
        if constexpr (std::is_signed_v<T>)
            v = static_cast<T>(
                detail::ReadInteger(in, std::numeric_limits<T>::min(), std::numeric_limits<T>::max(), path));
        else
            v = static_cast<T>(detail::ReadUnsigned(in, std::numeric_limits<T>::max(), path));
    }
};

template <typename T>
struct JsonTraits<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    // The Json constructor is chosen by T, so a float goes through its shortest text and a double
    // is stored unchanged.
    static void Write(T v, Json& out) { out = Json(v); }
    static void Read(const Json& in, T& v, const FieldPath* path) {
        if (in.IsNull()) return;
        double d = detail::ReadNumber(in, path);
        // A plain cast from a double outside the range of float is undefined in C++, so the
        // narrowing is left to NarrowToFloat.
        if constexpr (std::is_same_v<T, float>)
            v = NarrowToFloat(d);
        else
            v = static_cast<T>(d);
    }
};

template <>
struct JsonTraits<std::string> {
    static void Write(const std::string& v, Json& out) { out.AssignText(v); }
    static void Read(const Json& in, std::string& v, const FieldPath* path) {
        if (!in.IsNull()) v = detail::ReadText(in, path);
    }
};

template <typename E>
struct JsonTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
    using U = std::underlying_type_t<E>;
    // Writes the underlying number even when the enumeration has names; wrap the field in
    // EnumByName to get the name.
    static void Write(E v, Json& out) { out = Json(ToUnderlying(v)); }
    static void Read(const Json& in, E& v, const FieldPath* path) {
        if (in.IsNull()) return;
        int64_t low = static_cast<int64_t>(std::numeric_limits<U>::min());
        // The range travels as int64_t, so a 64-bit unsigned enumeration is capped at INT64_MAX.
        // The comparison is made in U's unsigned form: for uint8_t, INT64_MAX becomes 255, 255 >
        // 255 is false and high is 255; for int8_t, 127 > 255 is false and high is 127.
        int64_t high = std::numeric_limits<U>::max() > static_cast<std::make_unsigned_t<U>>(INT64_MAX)
                           ? INT64_MAX
                           : static_cast<int64_t>(std::numeric_limits<U>::max());
        v = static_cast<E>(static_cast<U>(detail::ReadEnum(in, detail::NamesIfAny<E>(), low, high, path)));
    }
};

template <typename E>
struct JsonTraits<EnumByName<E>> {
    static void Write(const EnumByName<E>& v, Json& out) {
        if constexpr (NamedEnum<E>) {
            // The test must precede EnumName, because a field can hold a number that no member
            // declares.
            if (IsDefined(v.value)) {
                out.AssignText(EnumName(v.value));
                return;
            }
        }
        out = Json(ToUnderlying(v.value));  // an undeclared value has no name to write
    }
    static void Read(const Json& in, EnumByName<E>& v, const FieldPath* path) {
        // Reads straight into the wrapped value, so names, numbers and null are treated exactly as
        // for a plain enumeration field.
        JsonTraits<E>::Read(in, v.value, path);
    }
};

template <typename T, typename A>
struct JsonTraits<std::vector<T, A>> {
    static void Write(const std::vector<T, A>& list, Json& out) {
        Json::Array& items = out.ArrayInPlace();
        // Drops surplus elements of the last write and adds Null ones when the list has grown.
        // Those that stay keep their buffers for the writes below.
        items.resize(list.size());
        for (size_t i = 0; i < list.size(); ++i) JsonTraits<T>::Write(list[i], items[i]);
    }
    // The list is replaced only after every element has been read, so an error halfway leaves the
    // old contents. Null clears it.
    static void Read(const Json& in, std::vector<T, A>& list, const FieldPath* path) {
        if (in.IsNull()) {
            list.clear();
            return;
        }
        if (!in.IsArray()) detail::WrongValue(path, in, "an array");
        const Json::Array& items = in.AsArray();
        std::vector<T, A> result;
        result.reserve(items.size());
        for (size_t i = 0; i < items.size(); ++i) {
            FieldPath here{path, {}, i};
            // A null element still takes up a place: [1,null,3] read as ints gives 1, 0, 3, which
            // keeps later indexes in line with the document.
            T item{};
            JsonTraits<T>::Read(items[i], item, &here);
            result.push_back(std::move(item));
        }
        list = std::move(result);
    }
};

// A fixed-size array reads as many elements as the document has, up to its size; the rest keep
// their values.
template <typename T, size_t N>
struct JsonTraits<std::array<T, N>> {
    static void Write(const std::array<T, N>& list, Json& out) {
        Json::Array& items = out.ArrayInPlace();
        items.resize(N);
        for (size_t i = 0; i < N; ++i) JsonTraits<T>::Write(list[i], items[i]);
    }
    // Reads into the elements themselves: {1,2,3} given [7,8] becomes {7,8,3}, and elements beyond
    // N are ignored. If one fails, those before it have already changed.
    static void Read(const Json& in, std::array<T, N>& list, const FieldPath* path) {
        if (in.IsNull()) return;
        if (!in.IsArray()) detail::WrongValue(path, in, "an array");
        const Json::Array& items = in.AsArray();
        for (size_t i = 0; i < N && i < items.size(); ++i) {
            FieldPath here{path, {}, i};
            JsonTraits<T>::Read(items[i], list[i], &here);
        }
    }
};

template <typename K, typename V, typename H, typename E>
struct JsonTraits<OrderedMap<K, V, H, E>> : detail::MapTraits<OrderedMap<K, V, H, E>> {};
// A std::map iterates in key order, so a document whose members stand in another order does not
// match in HasKeysOf and is rebuilt in key order.
template <typename K, typename V, typename C, typename A>
struct JsonTraits<std::map<K, V, C, A>> : detail::MapTraits<std::map<K, V, C, A>> {};

template <typename T>
struct JsonTraits<std::optional<T>> {
    static void Write(const std::optional<T>& v, Json& out) {
        // An empty optional is written as null, and null reads back as empty, so the two states
        // stay apart. An inner value that itself writes null comes back as empty.
        if (v)
            JsonTraits<T>::Write(*v, out);
        else
            out = Json();
    }
    static void Read(const Json& in, std::optional<T>& v, const FieldPath* path) {
        if (in.IsNull()) {
            v.reset();
            return;
        }
        // A value already present is read over, not replaced, so whatever the inner read leaves
        // alone is kept.
        if (!v) v.emplace();
        JsonTraits<T>::Read(in, *v, path);
    }
};

// A shared record is read into the object it already points at, so that every holder sees it.
template <typename T>
struct JsonTraits<std::shared_ptr<T>> {
    // Writes the pointed-at contents and no identity: two pointers to one object produce two
    // copies, and reading those into null pointers makes two separate objects.
    static void Write(const std::shared_ptr<T>& v, Json& out) {
        if (v)
            JsonTraits<T>::Write(*v, out);
        else
            out = Json();
    }
    static void Read(const Json& in, std::shared_ptr<T>& v, const FieldPath* path) {
        if (in.IsNull()) {
            // Lets go of this holder's reference alone; other holders keep the object and its
            // values.
            v.reset();
            return;
        }
        if (!v) v = std::make_shared<T>();
        JsonTraits<T>::Read(in, *v, path);
    }
};

template <Record T>
struct JsonTraits<T> {
    // InfoOf takes the record by address together with the description of T, so the pointer and
    // the description must belong to the same type.
    static void Write(const T& v, Json& out) { InfoOf<T>().Write(&v, out); }
    static void Read(const Json& in, T& v, const FieldPath* path) {
        // Null leaves the whole record as it was. To have null clear a record, hold it in an
        // optional or a shared_ptr.
        if (in.IsNull()) return;
        InfoOf<T>().Read(&v, in, path);
    }
};

template <>
struct JsonTraits<Json> {
    static void Write(const Json& v, Json& out) { out = v; }
    // Copies the document as it stands, null included, so here a null does overwrite the old
    // value.
    static void Read(const Json& in, Json& v, const FieldPath*) { v = in; }
};

// ISO 8601 text. Saved records that need exact dates keep the 64-bit binary form in an int64_t.
template <>
struct JsonTraits<DateTime> {
    static void Write(const DateTime& v, Json& out) { out.AssignText(v.ToIsoString()); }
    static void Read(const Json& in, DateTime& v, const FieldPath* path) {
        // Null is not filtered out here as it is for scalars; it goes to the reader with
        // everything else. The same holds for TimeSpan, Color and Vec2 below.
        detail::ReadDateTime(in, v, path);
    }
};

// The constant form "[-][d.]hh:mm:ss[.fffffff]".
template <>
struct JsonTraits<TimeSpan> {
    static void Write(const TimeSpan& v, Json& out) { out.AssignText(v.ToString()); }
    static void Read(const Json& in, TimeSpan& v, const FieldPath* path) {
        detail::ReadTimeSpan(in, v, path);
    }
};

// "#rrggbbaa"; reads "#rgb", "#rrggbb", "#rrggbbaa" or {"r":..,"g":..,"b":..,"a":..} in 0..1.
template <>
struct JsonTraits<Color> {
    static void Write(const Color& v, Json& out) { out = detail::WriteColor(v); }
    static void Read(const Json& in, Color& v, const FieldPath* path) { detail::ReadColor(in, v, path); }
};

// {"x":..,"y":..}; also reads the text "x,y" that templates write.
template <>
struct JsonTraits<Vec2> {
    static void Write(const Vec2& v, Json& out) {
        // Starting from an empty object fixes the order as x, then y, and drops members left from
        // an earlier write. Unlike lists and maps, this rebuilds the object on every write.
        out = Json::MakeObject();
        out["x"] = Json(v.x);
        out["y"] = Json(v.y);
    }
    static void Read(const Json& in, Vec2& v, const FieldPath* path) { detail::ReadVec2(in, v, path); }
};

}  // namespace engine
