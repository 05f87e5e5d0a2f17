// The fields of one record type as the program sees them at run time: names, kinds, and reading
// and writing by name. Built once per type by InfoOf<T>() (record_json.h).
#pragma once
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/records/fields.h"
#include "engine/records/json.h"
#include "engine/records/record_error.h"

namespace engine {

class EnumNames;

// What kind of value a field holds, so that a template knows how to read an attribute's text.
enum class FieldKind : uint8_t { Bool, Integer, Float, Text, Enum, Record, List, Map, Other };

struct FieldInfo {
    std::string_view name;      // as the code spells it
    std::string_view jsonName;  // as documents spell it
    FieldKind kind = FieldKind::Other;
    const EnumNames* enumNames = nullptr;  // for FieldKind::Enum
    // Null for a field whose type has no JSON form (a node reference, a callback).
    void (*read)(void* record, const Json& value, const FieldPath* path) = nullptr;
    void (*write)(const void* record, Json& out) = nullptr;
};

class RecordInfo {
public:
    explicit RecordInfo(std::vector<FieldInfo> fields);
    ~RecordInfo();
    RecordInfo(const RecordInfo&) = delete;
    RecordInfo& operator=(const RecordInfo&) = delete;

    const std::vector<FieldInfo>& Fields() const { return fields_; }
    // By the code's name, exactly.
    const FieldInfo* Find(std::string_view name) const;
    // By a document's member name: exact first, then without regard to ASCII case.
    const FieldInfo* FindJson(std::string_view name) const;

    // Reads the members of an object into the record: absent members keep their value, unknown
    // ones are ignored, null keeps scalars and empties lists. Throws RecordError naming the field.
    void Read(void* record, const Json& object, const FieldPath* path) const;
    // Writes every field with a JSON form, in declaration order.
    void Write(const void* record, Json& out) const;
    // Sets one field by its code name from a template attribute: plain text for scalars and
    // enumerations, JSON text for records, lists and maps. Throws RecordError.
    void SetFromText(void* record, std::string_view field, std::string_view text) const;
    // One field's value by its code name, as JSON; throws RecordError for an unknown field.
    Json Get(const void* record, std::string_view field) const;

private:
    struct Index;
    std::vector<FieldInfo> fields_;
    std::unique_ptr<Index> index_;
};

namespace detail {
// Applies "code = json" pairs to the fields' JSON names; throws for a name that is not a field.
void ApplyJsonNames(std::vector<FieldInfo>& fields, std::string_view pairs);
constexpr size_t CountFieldNames(std::string_view list) {
    size_t n = list.empty() ? 0 : 1;
    for (char c : list) n += c == ',';
    return n;
}
}  // namespace detail

}  // namespace engine
