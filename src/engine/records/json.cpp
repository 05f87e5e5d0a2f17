/*
 * Builds, copies, moves, reads and compares one JSON value, held as a type tag plus a union in
 * which the tag says which member is live. Texts, arrays and objects are heap blocks with one
 * owner, so copying a value copies the whole tree below it, while moving hands over a pointer and
 * leaves the source Null. Assignment first puts the new value in a temporary, then frees the old
 * one and takes over the temporary. Mutable access to a Null by member name or Push turns it into
 * a container, whereas const lookups answer a missing item with a shared Null.
 */
#include "engine/records/json.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/values/invariant_text.h"

namespace engine {

namespace {

// The const operator[] overloads return references, so a miss needs an object that outlives the
// call. This one is shared by those misses and must stay Null.
const Json& NullJson() {
    static const Json null;
    return null;
}

// Being noreturn lets the As functions end on this call without a return value. AsBool on a text
// gives "expected bool, found text".
[[noreturn]] void WrongType(const Json& j, std::string_view wanted) {
    throw JsonError(fmt::format("expected {}, found {}", wanted, j.TypeName()));
}

}  // namespace

Json::Json() = default;
Json::Json(bool v) : type_(Type::Bool), bool_(v) {}
Json::Json(double v) : type_(Type::Double), double_(v) {}
// Going through the shortest text turns 0.1f into the double nearest to 0.1. NaN and the
// infinities are cast directly, because dereferencing the parse result needs a finite number's
// text.
Json::Json(float v)
    : type_(Type::Double),
      double_(std::isfinite(v) ? *ParseDouble(ShortestText(v)) : static_cast<double>(v)) {}
// A null pointer becomes an empty text, not a Null. Without this overload a string literal would
// pick the bool constructor, since pointer to bool is a built-in conversion.
Json::Json(const char* v) : Json(std::string(v ? v : "")) {}
Json::Json(std::string_view v) : Json(std::string(v)) {}
Json::Json(std::string v) : type_(Type::String), string_(new std::string(std::move(v))) {}
Json::Json(Array v) : type_(Type::Array), array_(new Array(std::move(v))) {}
Json::Json(Object v) : type_(Type::Object), object_(new Object(std::move(v))) {}
Json::Json(const Json& o) { CopyFrom(o); }
Json::Json(Json&& o) noexcept { StealFrom(o); }
Json::~Json() { Release(); }

// If the copy throws for want of memory, the old value is still whole, since nothing has been
// released yet.
Json& Json::operator=(const Json& o) {
    if (this != &o) {
        Json copy(o);  // o may live inside this value: copy before releasing
        Release();
        StealFrom(copy);
    }
    return *this;
}

Json& Json::operator=(Json&& o) noexcept {
    if (this != &o) {
        Json taken(std::move(o));  // o may live inside this value: take it before releasing
        Release();
        StealFrom(taken);
    }
    return *this;
}

// In the other-type case the new text is built before the old value goes, so v may point into a
// text held inside this array or object.
void Json::AssignText(std::string_view v) {
    if (type_ == Type::String)
        string_->assign(v);
    else
        *this = Json(v);
}

Json::Array& Json::ArrayInPlace() {
    if (type_ != Type::Array) *this = MakeArray();
    return *array_;
}

Json::Object& Json::ObjectInPlace() {
    if (type_ != Type::Object) *this = MakeObject();
    return *object_;
}

// Deleting an array or object destroys its children in turn, so this recurses as deep as the value
// nests. Resetting to Null makes a second call, or the destructor after it, do nothing.
void Json::Release() noexcept {
    switch (type_) {
        case Type::String:
            delete string_;
            break;
        case Type::Array:
            delete array_;
            break;
        case Type::Object:
            delete object_;
            break;
        default:
            break;
    }
    type_ = Type::Null;
    double_ = 0;
}

// Overwrites the union without freeing what it held, so this value must own nothing on entry.
void Json::CopyFrom(const Json& o) {
    switch (o.type_) {
        case Type::String:
            string_ = new std::string(*o.string_);
            break;
        case Type::Array:
            array_ = new Array(*o.array_);
            break;
        case Type::Object:
            object_ = new Object(*o.object_);
            break;
        case Type::Bool:
            bool_ = o.bool_;
            break;
        case Type::Int:
            int_ = o.int_;
            break;
        case Type::Double:
            double_ = o.double_;
            break;
        case Type::Null:
            break;
    }
    // Set after the allocations: if one throws, the tag still says Null and doesn't claim a
    // pointer that was not stored.
    type_ = o.type_;
}

// Allocates nothing, which is what lets moves be noexcept. Like CopyFrom it frees nothing, so
// callers release the old content first.
void Json::StealFrom(Json& o) noexcept {
    type_ = o.type_;
    switch (o.type_) {
        case Type::String:
            string_ = o.string_;
            break;
        case Type::Array:
            array_ = o.array_;
            break;
        case Type::Object:
            object_ = o.object_;
            break;
        case Type::Bool:
            bool_ = o.bool_;
            break;
        case Type::Int:
            int_ = o.int_;
            break;
        case Type::Double:
            double_ = o.double_;
            break;
        case Type::Null:
            break;
    }
    // Without this reset both values would own the same block and delete it twice.
    o.type_ = Type::Null;
    o.double_ = 0;
}

std::string_view Json::TypeName() const {
    switch (type()) {
        case Type::Null:
            return "null";
        case Type::Bool:
            return "bool";
        case Type::Int:
        case Type::Double:
            return "number";
        case Type::String:
            return "text";
        case Type::Array:
            return "array";
        case Type::Object:
            return "object";
    }
    return "?";
}

bool Json::AsBool() const {
    if (!IsBool()) WrongType(*this, "bool");
    return bool_;
}

int64_t Json::AsInt() const {
    if (IsInt()) return int_;
    if (type() == Type::Double) {
        // NaN fails the comparison with its floor, and infinity passes that but fails the range.
        // So 3.0 gives 3, while 3.5 and 1e300 throw.
        double d = double_;
        // 2^63 is exact as a double; anything at or beyond it does not fit.
        if (d == std::floor(d) && d >= -9223372036854775808.0 && d < 9223372036854775808.0)
            return static_cast<int64_t>(d);
        throw JsonError(fmt::format("expected a whole number, found {}", d));
    }
    WrongType(*this, "a number");
}

double Json::AsDouble() const {
    // Above 2^53 this can round: 9007199254740993 comes back as 9007199254740992.
    if (IsInt()) return static_cast<double>(int_);
    if (type() == Type::Double) return double_;
    WrongType(*this, "a number");
}

const std::string& Json::AsString() const {
    if (!IsString()) WrongType(*this, "text");
    return *string_;
}

const Json::Array& Json::AsArray() const {
    if (!IsArray()) WrongType(*this, "an array");
    return *array_;
}

Json::Array& Json::AsArray() {
    if (!IsArray()) WrongType(*this, "an array");
    return *array_;
}

const Json::Object& Json::AsObject() const {
    if (!IsObject()) WrongType(*this, "an object");
    return *object_;
}

Json::Object& Json::AsObject() {
    if (!IsObject()) WrongType(*this, "an object");
    return *object_;
}

const Json* Json::Find(std::string_view key) const {
    if (!IsObject()) return nullptr;
    return object_->Find(key);
}

Json* Json::Find(std::string_view key) {
    if (!IsObject()) return nullptr;
    return object_->Find(key);
}

const Json* Json::FindIgnoreCase(std::string_view key) const {
    if (const Json* exact = Find(key)) return exact;
    if (!IsObject()) return nullptr;
    // A linear scan that returns the first match in member order: looking for "name" in
    // {"Name":1,"NAME":2} finds 1.
    for (const auto& [name, value] : *object_)
        if (EqualsIgnoreCase(name, key)) return &value;
    return nullptr;
}

Json& Json::operator[](std::string_view key) {
    if (IsNull()) *this = Json(Object{});
    Object& object = AsObject();
    // Looking up by view first saves building a std::string when the member already exists.
    if (Json* existing = object.Find(key)) return *existing;
    return object[std::string(key)];
}

const Json& Json::operator[](std::string_view key) const {
    const Json* found = Find(key);
    return found ? *found : NullJson();
}

const Json& Json::operator[](size_t index) const {
    if (!IsArray()) return NullJson();
    const Array& array = *array_;
    return index < array.size() ? array[index] : NullJson();
}

// Unlike the const overload, this throws on a wrong type or index, because a caller could
// otherwise write into the shared Null.
Json& Json::operator[](size_t index) {
    Array& array = AsArray();
    if (index >= array.size())
        throw JsonError(fmt::format("index {} beyond an array of {}", index, array.size()));
    return array[index];
}

// The value arrives as its own object, so pushing a copy of one of this array's elements works
// even if the vector reallocates. The returned reference lasts until the array next grows.
Json& Json::Push(Json value) {
    if (IsNull()) *this = Json(Array{});
    Array& array = AsArray();
    array.push_back(std::move(value));
    return array.back();
}

// A text counts as 0 here, so empty() is true even for "abc".
size_t Json::size() const {
    if (IsArray()) return array_->size();
    if (IsObject()) return object_->size();
    return 0;
}

bool Json::operator==(const Json& o) const {
    // Two integers compare exactly, so 9007199254740993 and 9007199254740992 differ. A mixed pair
    // compares as doubles, where the integer is rounded first. NaN equals nothing, itself
    // included.
    if (IsNumber() && o.IsNumber()) {
        if (IsInt() && o.IsInt()) return int_ == o.int_;
        return AsDouble() == o.AsDouble();
    }
    if (type_ != o.type_) return false;
    switch (type_) {
        case Type::Null:
            return true;
        case Type::Bool:
            return bool_ == o.bool_;
        case Type::String:
            return *string_ == *o.string_;
        case Type::Array:
            return *array_ == *o.array_;
        case Type::Object:
            return *object_ == *o.object_;
        // Covers the number types, whose equal-tag pairs were answered above.
        default:
            return false;
    }
}

}  // namespace engine
