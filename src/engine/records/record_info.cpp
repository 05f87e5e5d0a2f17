/*
 * Finds a record's fields by name and hands values to the read and write functions kept in each
 * FieldInfo, so nothing here depends on the record's type. Whole records go through Read and
 * Write, single fields through SetFromText and Get. The lookup tables are filled in the
 * constructor and only read afterwards. The helpers in detail prepare its input: they split the
 * field list and set the JSON names that two of the tables are keyed by.
 */
#include "engine/records/record_info.h"

#include <stdexcept>
#include <string>
#include <unordered_map>

#include "engine/values/invariant_text.h"

namespace engine {

// Each table maps to a position in fields_. The first two hold views, so the names' characters
// must outlive the RecordInfo; lowered names are new strings and need owning keys.
struct RecordInfo::Index {
    std::unordered_map<std::string_view, size_t> byName;
    std::unordered_map<std::string_view, size_t> byJson;
    std::unordered_map<std::string, size_t> byLowerJson;
};

RecordInfo::RecordInfo(std::vector<FieldInfo> fields)
    : fields_(std::move(fields)), index_(std::make_unique<Index>()) {
    for (size_t i = 0; i < fields_.size(); ++i) {
        index_->byName.emplace(fields_[i].name, i);
        index_->byJson.emplace(fields_[i].jsonName, i);
        // emplace keeps an earlier entry, so of two JSON names that differ only in case the first
        // declared is found here.
        index_->byLowerJson.emplace(AsciiLower(fields_[i].jsonName), i);
    }
}

// Defined here because unique_ptr can delete an Index only where that type is complete.
RecordInfo::~RecordInfo() = default;

const FieldInfo* RecordInfo::Find(std::string_view name) const {
    auto it = index_->byName.find(name);
    return it == index_->byName.end() ? nullptr : &fields_[it->second];
}

const FieldInfo* RecordInfo::FindJson(std::string_view name) const {
    if (auto it = index_->byJson.find(name); it != index_->byJson.end()) return &fields_[it->second];
    if (auto it = index_->byLowerJson.find(AsciiLower(name)); it != index_->byLowerJson.end())
        return &fields_[it->second];
    return nullptr;
}

void RecordInfo::Read(void* record, const Json& object, const FieldPath* path) const {
    if (!object.IsObject())
        throw RecordError(path, "expected an object, found " + std::string(object.TypeName()));
    for (const auto& [name, value] : object.AsObject()) {
        const FieldInfo* field = FindJson(name);
        if (!field || !field->read) continue;
        // This step lives on the stack for one call and links to the caller's; RecordError turns
        // the chain into text before it unwinds.
        FieldPath here{path, field->jsonName};
        field->read(record, value, &here);
    }
}

namespace {

// Whether out holds one member for each field with a JSON form, by its name and in its order: the
// document of an earlier write, to be written over in place. Two fields of one JSON name write one
// member, so such a record never matches and is written anew each time.
bool LaysOutFields(const std::vector<FieldInfo>& fields, const Json& out) {
    if (!out.IsObject()) return false;
    const Json::Object& members = out.AsObject();
    size_t position = 0;
    for (const FieldInfo& field : fields) {
        if (!field.write) continue;
        // The size test comes first, so At is not asked for a member past the end.
        if (position == members.size() || members.At(position).first != field.jsonName) return false;
        ++position;
    }
    return position == members.size();
}

}  // namespace

void RecordInfo::Write(const void* record, Json& out) const {
    if (LaysOutFields(fields_, out)) {
        auto member = out.AsObject().begin();
        for (const FieldInfo& field : fields_)
            if (field.write) field.write(record, (member++)->second);
        return;
    }
    // Any other content of out is dropped whole, including members that are no field of this
    // record.
    out = Json::MakeObject();
    Json::Object& members = out.AsObject();
    members.Reserve(fields_.size());
    for (const FieldInfo& field : fields_)
        if (field.write) field.write(record, members[std::string(field.jsonName)]);
}

void RecordInfo::SetFromText(void* record, std::string_view name, std::string_view text) const {
    const FieldInfo* field = Find(name);
    if (!field) throw RecordError(nullptr, "there is no field named \"" + std::string(name) + "\"");
    FieldPath here{nullptr, field->name};
    if (!field->read) throw RecordError(&here, "this field cannot be set from text");
    bool structured =
        field->kind == FieldKind::Record || field->kind == FieldKind::List || field->kind == FieldKind::Map;
    if (!structured) {
        // The text is wrapped as a JSON string without being parsed, so an attribute needs no
        // quotes of its own; converting it is left to read.
        field->read(record, Json(text), &here);
        return;
    }
    Json value;
    try {
        value = Json::Parse(text);
    } catch (const JsonError& e) {
        // The parser does not know the field, so its message is thrown again with the name in
        // front.
        throw RecordError(&here, e.what());
    }
    field->read(record, value, &here);
}

Json RecordInfo::Get(const void* record, std::string_view name) const {
    const FieldInfo* field = Find(name);
    if (!field) throw RecordError(nullptr, "there is no field named \"" + std::string(name) + "\"");
    FieldPath here{nullptr, field->name};
    if (!field->write) throw RecordError(&here, "this field has no JSON form");
    Json out;
    field->write(record, out);
    return out;
}

namespace detail {

std::vector<std::string_view> SplitFieldNames(std::string_view list) {
    std::vector<std::string_view> names;
    size_t start = 0;
    // With <= an empty list makes one pass, whose blank piece is dropped. For "a, b" the pieces
    // start at 0 and 2, then start becomes 5 and the loop ends.
    while (start <= list.size()) {
        size_t comma = list.find(',', start);
        if (comma == std::string_view::npos) comma = list.size();
        std::string_view name = TrimBlanks(list.substr(start, comma - start));
        if (!name.empty()) names.push_back(name);
        start = comma + 1;
    }
    return names;
}

// Must run before the RecordInfo is built, since the constructor keys its tables by these names.
// With "hp = health", documents spell the field hp as health.
void ApplyJsonNames(std::vector<FieldInfo>& fields, std::string_view pairs) {
    for (std::string_view pair : SplitFieldNames(pairs)) {
        size_t equals = pair.find('=');
        if (equals == std::string_view::npos) throw std::logic_error("JSON_NAMES wants code = json pairs");
        std::string_view code = TrimBlanks(pair.substr(0, equals));
        std::string_view json = TrimBlanks(pair.substr(equals + 1));
        bool found = false;
        for (FieldInfo& field : fields) {
            if (field.name != code) continue;
            field.jsonName = json;
            found = true;
        }
        if (!found)
            throw std::logic_error("JSON_NAMES names \"" + std::string(code) + "\", which is not a field");
    }
}

}  // namespace detail

}  // namespace engine
