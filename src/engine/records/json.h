// A JSON document that game code can hold without the JSON library: null, bool, a 64-bit integer
// kept exact (packed dates exceed 2^53), a double, text, arrays and objects whose members keep
// their insertion order. Parse errors name the line and column.
#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/values/ordered_map.h"

namespace engine {

class JsonError : public std::runtime_error {
public:
    JsonError(const std::string& message, int line = 0, int column = 0)
        : std::runtime_error(message), line_(line), column_(column) {}
    int Line() const { return line_; }  // 1-based; 0 when the error is not about a text position
    int Column() const { return column_; }

private:
    int line_;
    int column_;
};

class Json {
public:
    using Array = std::vector<Json>;
    using Object = OrderedMap<std::string, Json, StringHash, std::equal_to<>>;
    enum class Type : uint8_t { Null, Bool, Int, Double, String, Array, Object };

    Json();
    Json(std::nullptr_t) : Json() {}
    Json(bool v);
    template <typename T>
        requires(std::is_integral_v<T> && !std::is_same_v<T, bool>)
    Json(T v) : Json(FromInteger(v)) {}
    Json(double v);
    // A float keeps a float's digits: 0.1f is written 0.1, not 0.10000000149011612.
    Json(float v);
    Json(const char* v);
    Json(std::string_view v);
    Json(std::string v);
    Json(Array v);
    Json(Object v);
    Json(const Json&);
    Json(Json&&) noexcept;
    Json& operator=(const Json&);
    Json& operator=(Json&&) noexcept;
    ~Json();

    static Json MakeArray() { return Json(Array{}); }
    static Json MakeObject() { return Json(Object{}); }

    Type type() const { return type_; }
    bool IsNull() const { return type() == Type::Null; }
    bool IsBool() const { return type() == Type::Bool; }
    bool IsInt() const { return type() == Type::Int; }
    bool IsNumber() const { return type() == Type::Int || type() == Type::Double; }
    bool IsString() const { return type() == Type::String; }
    bool IsArray() const { return type() == Type::Array; }
    bool IsObject() const { return type() == Type::Object; }
    // "null", "bool", "number", "text", "array" or "object", for messages.
    std::string_view TypeName() const;

    // Strict reads: a value of another type throws JsonError. AsInt takes a double only when it
    // holds a whole number that fits.
    bool AsBool() const;
    int64_t AsInt() const;
    double AsDouble() const;
    const std::string& AsString() const;
    const Array& AsArray() const;
    Array& AsArray();
    const Object& AsObject() const;
    Object& AsObject();

    // Members of an object; nothing when this is not an object or the member is absent.
    const Json* Find(std::string_view key) const;
    Json* Find(std::string_view key);
    // An exact match first, then one that differs only in ASCII case.
    const Json* FindIgnoreCase(std::string_view key) const;
    // Creates the member (and turns null into an object); throws on other types.
    Json& operator[](std::string_view key);
    // A null value when absent.
    const Json& operator[](std::string_view key) const;
    const Json& operator[](size_t index) const;
    Json& operator[](size_t index);
    // Appends to an array (and turns null into one); throws on other types.
    Json& Push(Json value);

    // Writing over a value that an earlier write left, in place: a text keeps its buffer, an array
    // or an object its elements or members (for the caller to write over or resize). A value of
    // another type is replaced by an empty one. Records written again and again take no new room.
    void AssignText(std::string_view v);
    Array& ArrayInPlace();
    Object& ObjectInPlace();
    // Members of an object or elements of an array; 0 for anything else.
    size_t size() const;
    bool empty() const { return size() == 0; }

    // Numbers compare by value (1 equals 1.0); objects compare members regardless of order.
    bool operator==(const Json& o) const;

    // One JSON value, with blanks around it and an optional byte-order mark. Nesting deeper than
    // kMaxDepth is refused, so hostile input cannot exhaust the stack.
    static Json Parse(std::string_view text);
    static constexpr int kMaxDepth = 256;
    // Compact by default; indent > 0 writes one member per line.
    std::string Dump(int indent = -1) const;

private:
    template <typename T>
    static Json FromInteger(T v) {
        if constexpr (std::is_unsigned_v<T> && sizeof(T) >= sizeof(int64_t)) {
            if (v > static_cast<uint64_t>(INT64_MAX)) return Json(static_cast<double>(v));
        }
        Json j;
        j.type_ = Type::Int;
        j.int_ = static_cast<int64_t>(v);
        return j;
    }
    void Release() noexcept;
    void CopyFrom(const Json& o);
    void StealFrom(Json& o) noexcept;

    // A tagged union rather than std::variant: the variant's instantiation made every file that
    // includes this header twice as slow to compile. Texts, arrays and objects live on the heap.
    Type type_ = Type::Null;
    union {
        bool bool_;
        int64_t int_;
        double double_ = 0;
        std::string* string_;
        Array* array_;
        Object* object_;
    };
};

}  // namespace engine
