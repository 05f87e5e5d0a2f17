// Records to and from JSON. Reading is lenient where old saves and hand-written tables differ
// (absent members keep the default, unknown ones are ignored, names match without regard to case,
// numeric texts convert, null lists read as empty) and strict where data would be lost: a value
// that cannot become the field's type throws RecordError naming the field.
//
//     WaveDataSO wave = ReadJsonText<WaveDataSO>(R"({"waveid": 3, "enemyIDs": [1, 2]})");
//     std::string text = WriteJsonText(wave);   // {"waveID":3,"enemyIDs":[1,2],"spawnDelays":0.0}
//
// A type of its own converts by specialising JsonTraits<T> (json_traits.h) with Read and Write.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/records/any_record.h"
#include "engine/records/fields.h"
#include "engine/records/json.h"
#include "engine/records/json_traits.h"
#include "engine/records/record_info.h"

namespace engine {

namespace detail {

template <typename T>
constexpr FieldKind KindOf() {
    if constexpr (std::is_same_v<T, bool>)
        return FieldKind::Bool;
    else if constexpr (std::is_integral_v<T>)
        return FieldKind::Integer;
    else if constexpr (std::is_floating_point_v<T>)
        return FieldKind::Float;
    else if constexpr (std::is_same_v<T, std::string>)
        return FieldKind::Text;
    else if constexpr (std::is_enum_v<T>)
        return FieldKind::Enum;
    else if constexpr (IsEnumByName<T>::value)
        return FieldKind::Enum;
    else if constexpr (Record<T>)
        return FieldKind::Record;
    else if constexpr (IsOptional<T>::value)
        return KindOf<typename T::value_type>();
    else if constexpr (requires {
                           typename T::value_type::first_type;
                           typename T::value_type::second_type;
                       })
        return FieldKind::Map;
    else if constexpr (IsStdArray<T>::value)
        return FieldKind::List;
    else if constexpr (requires {
                           typename T::value_type;
                           std::declval<T&>().push_back(std::declval<typename T::value_type>());
                       })
        return FieldKind::List;
    else
        return FieldKind::Other;
}

template <typename T, size_t I>
FieldInfo MakeFieldInfo(std::string_view name) {
    using F = std::remove_reference_t<std::tuple_element_t<I, decltype(std::declval<T&>().CbFields())>>;
    FieldInfo info;
    info.name = name;
    info.jsonName = name;
    info.kind = KindOf<F>();
    if constexpr (std::is_enum_v<F>) info.enumNames = NamesIfAny<F>();
    if constexpr (IsEnumByName<F>::value) info.enumNames = NamesIfAny<decltype(F{}.value)>();
    if constexpr (JsonConvertible<F>) {
        info.read = [](void* record, const Json& value, const FieldPath* path) {
            JsonTraits<F>::Read(value, std::get<I>(static_cast<T*>(record)->CbFields()), path);
        };
        info.write = [](const void* record, Json& out) {
            JsonTraits<F>::Write(std::get<I>(static_cast<const T*>(record)->CbFields()), out);
        };
    }
    return info;
}

template <typename T>
struct AnyRecordOps {
    static void Write(const void* record, Json& out) { JsonTraits<T>::Write(*static_cast<const T*>(record), out); }
    static void Read(void* record, const Json& in) {
        JsonTraits<T>::Read(in, *static_cast<T*>(record), nullptr);
    }
    static constexpr AnyRecord::Ops kOps{&kRecordTypeTag<T>, &Write, &Read};
};

}  // namespace detail

template <Record T>
const RecordInfo& InfoOf() {
    static const RecordInfo info{[] {
        using Refs = decltype(std::declval<T&>().CbFields());
        constexpr size_t kCount = std::tuple_size_v<Refs>;
        static_assert(detail::CountFieldNames(T::CbFieldList()) == kCount, "FIELDS names each member once");
        std::vector<std::string_view> names = detail::SplitFieldNames(T::CbFieldList());
        std::vector<FieldInfo> fields;
        fields.reserve(kCount);
        [&]<size_t... I>(std::index_sequence<I...>) {
            (fields.push_back(detail::MakeFieldInfo<T, I>(names[I])), ...);
        }(std::make_index_sequence<kCount>{});
        if constexpr (requires { T::CbJsonNames(); }) detail::ApplyJsonNames(fields, T::CbJsonNames());
        return fields;
    }()};
    return info;
}

template <JsonConvertible T>
Json ToJson(const T& value) {
    Json out;
    JsonTraits<T>::Write(value, out);
    return out;
}

// Reads into an existing value, so that fields absent from the document keep what they hold.
template <JsonConvertible T>
void FromJson(const Json& in, T& value) {
    JsonTraits<T>::Read(in, value, nullptr);
}

template <JsonConvertible T>
T FromJson(const Json& in) {
    T value{};
    JsonTraits<T>::Read(in, value, nullptr);
    return value;
}

// Throws JsonError (with line and column) or RecordError (with the field).
template <JsonConvertible T>
T ReadJsonText(std::string_view text) {
    return FromJson<T>(Json::Parse(text));
}

template <JsonConvertible T>
std::string WriteJsonText(const T& value, int indent = -1) {
    return ToJson(value).Dump(indent);
}

// Sets one field by name from a template attribute's text; throws RecordError.
template <Record T>
void SetFieldFromText(T& record, std::string_view field, std::string_view text) {
    InfoOf<T>().SetFromText(&record, field, text);
}

// One field by name, as JSON; throws RecordError.
template <Record T>
Json GetFieldJson(const T& record, std::string_view field) {
    return InfoOf<T>().Get(&record, field);
}

// The type-erased handle of a shared record; the record itself is not copied.
template <JsonConvertible T>
AnyRecord ShareRecord(std::shared_ptr<T> record) {
    return AnyRecord(std::move(record), &detail::AnyRecordOps<T>::kOps);
}
// The same for a record handed over whole: it moves into a holder of its own.
template <JsonConvertible T>
AnyRecord ShareRecord(T record) {
    return ShareRecord(std::make_shared<T>(std::move(record)));
}

}  // namespace engine
