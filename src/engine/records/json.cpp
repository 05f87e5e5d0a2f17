#include "engine/records/json.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/values/invariant_text.h"

namespace engine {

namespace {

const Json& NullJson() {
    static const Json null;
    return null;
}

[[noreturn]] void WrongType(const Json& j, std::string_view wanted) {
    throw JsonError(fmt::format("expected {}, found {}", wanted, j.TypeName()));
}

}  // namespace

Json::Json() = default;
Json::Json(bool v) : value_(v) {}
Json::Json(double v) : value_(v) {}
Json::Json(float v) : value_(std::isfinite(v) ? *ParseDouble(ShortestText(v)) : static_cast<double>(v)) {}
Json::Json(const char* v) : value_(std::string(v ? v : "")) {}
Json::Json(std::string_view v) : value_(std::string(v)) {}
Json::Json(std::string v) : value_(std::move(v)) {}
Json::Json(Array v) : value_(std::move(v)) {}
Json::Json(Object v) : value_(std::move(v)) {}
Json::Json(const Json&) = default;
Json::Json(Json&&) noexcept = default;
Json& Json::operator=(const Json&) = default;
Json& Json::operator=(Json&&) noexcept = default;
Json::~Json() = default;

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
    return std::get<bool>(value_);
}

int64_t Json::AsInt() const {
    if (IsInt()) return std::get<int64_t>(value_);
    if (type() == Type::Double) {
        double d = std::get<double>(value_);
        // 2^63 is exact as a double; anything at or beyond it does not fit.
        if (d == std::floor(d) && d >= -9223372036854775808.0 && d < 9223372036854775808.0)
            return static_cast<int64_t>(d);
        throw JsonError(fmt::format("expected a whole number, found {}", d));
    }
    WrongType(*this, "a number");
}

double Json::AsDouble() const {
    if (IsInt()) return static_cast<double>(std::get<int64_t>(value_));
    if (type() == Type::Double) return std::get<double>(value_);
    WrongType(*this, "a number");
}

const std::string& Json::AsString() const {
    if (!IsString()) WrongType(*this, "text");
    return std::get<std::string>(value_);
}

const Json::Array& Json::AsArray() const {
    if (!IsArray()) WrongType(*this, "an array");
    return std::get<Array>(value_);
}

Json::Array& Json::AsArray() {
    if (!IsArray()) WrongType(*this, "an array");
    return std::get<Array>(value_);
}

const Json::Object& Json::AsObject() const {
    if (!IsObject()) WrongType(*this, "an object");
    return std::get<Object>(value_);
}

Json::Object& Json::AsObject() {
    if (!IsObject()) WrongType(*this, "an object");
    return std::get<Object>(value_);
}

const Json* Json::Find(std::string_view key) const {
    if (!IsObject()) return nullptr;
    return std::get<Object>(value_).Find(key);
}

Json* Json::Find(std::string_view key) {
    if (!IsObject()) return nullptr;
    return std::get<Object>(value_).Find(key);
}

const Json* Json::FindIgnoreCase(std::string_view key) const {
    if (const Json* exact = Find(key)) return exact;
    if (!IsObject()) return nullptr;
    for (const auto& [name, value] : std::get<Object>(value_))
        if (EqualsIgnoreCase(name, key)) return &value;
    return nullptr;
}

Json& Json::operator[](std::string_view key) {
    if (IsNull()) value_ = Object{};
    Object& object = AsObject();
    if (Json* existing = object.Find(key)) return *existing;
    return object[std::string(key)];
}

const Json& Json::operator[](std::string_view key) const {
    const Json* found = Find(key);
    return found ? *found : NullJson();
}

const Json& Json::operator[](size_t index) const {
    if (!IsArray()) return NullJson();
    const Array& array = std::get<Array>(value_);
    return index < array.size() ? array[index] : NullJson();
}

Json& Json::operator[](size_t index) {
    Array& array = AsArray();
    if (index >= array.size())
        throw JsonError(fmt::format("index {} beyond an array of {}", index, array.size()));
    return array[index];
}

Json& Json::Push(Json value) {
    if (IsNull()) value_ = Array{};
    Array& array = AsArray();
    array.push_back(std::move(value));
    return array.back();
}

size_t Json::size() const {
    if (IsArray()) return std::get<Array>(value_).size();
    if (IsObject()) return std::get<Object>(value_).size();
    return 0;
}

bool Json::operator==(const Json& o) const {
    if (IsNumber() && o.IsNumber()) {
        if (IsInt() && o.IsInt()) return std::get<int64_t>(value_) == std::get<int64_t>(o.value_);
        return AsDouble() == o.AsDouble();
    }
    return value_ == o.value_;
}

}  // namespace engine
