// Reading and writing JSON text. Our own small reader, so that errors carry line and column, and
// integers stay exact 64-bit values instead of passing through a double.
#include <fmt/format.h>

#include <charconv>
#include <cmath>

#include "engine/records/json.h"
#include "engine/values/invariant_text.h"
#include "engine/values/utf16.h"
#include "engine/values/utf8.h"

namespace engine {

namespace {

class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}

    Json Document() {
        if (text_.substr(0, 3) == "\xEF\xBB\xBF") pos_ = 3;
        SkipBlanks();
        if (pos_ >= text_.size()) Fail("the text holds no JSON value");
        Json value = Value(0);
        SkipBlanks();
        if (pos_ < text_.size()) Fail("unexpected text after the JSON value");
        return value;
    }

private:
    [[noreturn]] void Fail(std::string_view what) const { FailAt(pos_, what); }
    [[noreturn]] void FailAt(size_t at, std::string_view what) const {
        int line = 1, column = 1;
        for (size_t i = 0; i < at && i < text_.size(); ++i) {
            if (text_[i] == '\n') {
                ++line;
                column = 1;
            } else if ((static_cast<unsigned char>(text_[i]) & 0xC0) != 0x80) {
                ++column;  // count characters, not the continuation bytes of UTF-8
            }
        }
        throw JsonError(fmt::format("line {}, column {}: {}", line, column, what), line, column);
    }

    void SkipBlanks() {
        while (pos_ < text_.size() &&
               (text_[pos_] == ' ' || text_[pos_] == '\t' || text_[pos_] == '\n' || text_[pos_] == '\r'))
            ++pos_;
    }

    bool TakeWord(std::string_view word) {
        if (text_.substr(pos_, word.size()) != word) return false;
        pos_ += word.size();
        return true;
    }

    Json Value(int depth) {
        if (depth > Json::kMaxDepth) Fail("the document nests too deeply");
        if (pos_ >= text_.size()) Fail("the text ends where a value should be");
        char c = text_[pos_];
        if (c == '{') return ObjectValue(depth);
        if (c == '[') return ArrayValue(depth);
        if (c == '"') return Json(String());
        if (c == '-' || (c >= '0' && c <= '9')) return Number();
        if (TakeWord("true")) return Json(true);
        if (TakeWord("false")) return Json(false);
        if (TakeWord("null")) return Json();
        Fail(fmt::format("unexpected character '{}'", c));
    }

    Json ObjectValue(int depth) {
        ++pos_;
        Json object = Json::MakeObject();
        Json::Object& members = object.AsObject();
        SkipBlanks();
        if (pos_ < text_.size() && text_[pos_] == '}') {
            ++pos_;
            return object;
        }
        while (true) {
            SkipBlanks();
            if (pos_ >= text_.size() || text_[pos_] != '"') Fail("expected a member name in quotes");
            std::string name = String();
            SkipBlanks();
            if (pos_ >= text_.size() || text_[pos_] != ':') Fail("expected ':' after a member name");
            ++pos_;
            SkipBlanks();
            // A repeated name keeps its first place and takes the later value.
            members.InsertOrAssign(name, Value(depth + 1));
            SkipBlanks();
            if (pos_ < text_.size() && text_[pos_] == ',') {
                ++pos_;
                continue;
            }
            if (pos_ < text_.size() && text_[pos_] == '}') {
                ++pos_;
                return object;
            }
            Fail("expected ',' or '}' after a member");
        }
    }

    Json ArrayValue(int depth) {
        ++pos_;
        Json array = Json::MakeArray();
        Json::Array& items = array.AsArray();
        SkipBlanks();
        if (pos_ < text_.size() && text_[pos_] == ']') {
            ++pos_;
            return array;
        }
        while (true) {
            SkipBlanks();
            items.push_back(Value(depth + 1));
            SkipBlanks();
            if (pos_ < text_.size() && text_[pos_] == ',') {
                ++pos_;
                continue;
            }
            if (pos_ < text_.size() && text_[pos_] == ']') {
                ++pos_;
                return array;
            }
            Fail("expected ',' or ']' after an element");
        }
    }

    Json Number() {
        size_t start = pos_;
        if (text_[pos_] == '-') ++pos_;
        auto digits = [&] {
            size_t from = pos_;
            while (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9') ++pos_;
            return pos_ - from;
        };
        size_t wholeStart = pos_;
        if (digits() == 0) Fail("a number without digits");
        if (text_[wholeStart] == '0' && pos_ - wholeStart > 1)
            FailAt(wholeStart, "a number with a leading zero");
        bool integral = true;
        if (pos_ < text_.size() && text_[pos_] == '.') {
            ++pos_;
            integral = false;
            if (digits() == 0) Fail("expected digits after the decimal point");
        }
        if (pos_ < text_.size() && (text_[pos_] == 'e' || text_[pos_] == 'E')) {
            ++pos_;
            integral = false;
            if (pos_ < text_.size() && (text_[pos_] == '+' || text_[pos_] == '-')) ++pos_;
            if (digits() == 0) Fail("expected digits in the exponent");
        }
        std::string_view number = text_.substr(start, pos_ - start);
        if (integral) {
            int64_t value = 0;
            auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
            if (ec == std::errc() && end == number.data() + number.size()) return Json(value);
            // Beyond 64 bits: keep the magnitude as a double.
        }
        auto value = ParseDouble(number);
        if (!value) FailAt(start, "an unreadable number");
        return Json(*value);
    }

    uint32_t Hex4() {
        if (pos_ + 4 > text_.size()) Fail("a \\u escape needs four hexadecimal digits");
        uint32_t code = 0;
        auto [end, ec] = std::from_chars(text_.data() + pos_, text_.data() + pos_ + 4, code, 16);
        if (ec != std::errc() || end != text_.data() + pos_ + 4)
            Fail("a \\u escape needs four hexadecimal digits");
        pos_ += 4;
        return code;
    }

    std::string String() {
        size_t open = pos_++;
        std::string out;
        while (true) {
            if (pos_ >= text_.size()) FailAt(open, "a text without its closing quote");
            char c = text_[pos_];
            if (c == '"') {
                ++pos_;
                return out;
            }
            if (static_cast<unsigned char>(c) < 0x20)
                Fail("a control character inside a text (write it as an escape)");
            if (c == '\\')
                Escape(out, open);
            else
                PlainRun(out);
        }
    }

    // The characters up to the next quote, backslash or control character, as they stand.
    void PlainRun(std::string& out) {
        size_t next = text_.find_first_of("\"\\", pos_);
        if (next == std::string_view::npos) next = text_.size();
        size_t end = pos_;
        while (end < next && static_cast<unsigned char>(text_[end]) >= 0x20) ++end;
        out.append(text_, pos_, end - pos_);
        pos_ = end;
    }

    // One escape, from its backslash on, in the text that opened at `open`.
    void Escape(std::string& out, size_t open) {
        if (++pos_ >= text_.size()) FailAt(open, "a text without its closing quote");
        char e = text_[pos_++];
        switch (e) {
            case '"':
                out += '"';
                break;
            case '\\':
                out += '\\';
                break;
            case '/':
                out += '/';
                break;
            case 'b':
                out += '\b';
                break;
            case 'f':
                out += '\f';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case 't':
                out += '\t';
                break;
            case 'u':
                AppendUtf8(out, UnicodeEscape());  // a lone surrogate becomes U+FFFD
                break;
            default:
                FailAt(pos_ - 2, fmt::format("an unknown escape '\\{}'", e));
        }
    }

    // The character of a \u escape after its "\u": a surrogate pair written as two escapes is one.
    uint32_t UnicodeEscape() {
        uint32_t code = Hex4();
        if (code >= 0xD800 && code <= 0xDBFF && text_.substr(pos_, 2) == "\\u") {
            size_t back = pos_;
            pos_ += 2;
            uint32_t low = Hex4();
            if (low >= 0xDC00 && low <= 0xDFFF) return 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
            pos_ = back;
            return 0xFFFD;
        }
        return code;
    }

    std::string_view text_;
    size_t pos_ = 0;
};

// A character that JSON writes as an escape.
void WriteEscape(std::string& out, char c) {
    switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        default:
            out += fmt::format("\\u{:04x}", static_cast<unsigned>(c));
    }
}

bool WrittenAsItIs(char c) { return c != '"' && c != '\\' && static_cast<unsigned char>(c) >= 0x20; }

void WriteString(std::string& out, std::string_view text) {
    // JSON is UTF-8: a malformed byte (a text cut in the middle of a character) would make the
    // whole document unreadable to the server, so it is written as U+FFFD instead.
    std::string repaired;
    std::string_view s = text;
    if (!IsValidUtf8(text)) s = repaired = ValidUtf8(text);
    out += '"';
    // The runs between escapes go out whole: a saved record is written as a text inside the
    // request, tens of kilobytes with a quote every few characters.
    for (size_t start = 0; start < s.size();) {
        size_t end = start;
        while (end < s.size() && WrittenAsItIs(s[end])) ++end;
        out.append(s.substr(start, end - start));
        if (end == s.size()) break;
        WriteEscape(out, s[end]);
        start = end + 1;
    }
    out += '"';
}

// The shortest digits that read back as the same value (ShortestText's), put in a buffer on the
// stack and appended: a packed date's nineteen digits are past a string's own room, and a save
// writes several for every stage.
template <typename Number>
void AppendShortest(std::string& out, Number v) {
    char digits[32];
    out.append(digits, std::to_chars(digits, digits + sizeof digits, v).ptr);
}

void WriteDouble(std::string& out, double d) {
    // JSON has no NaN or infinity; they are written as null and read back as the field's default.
    if (!std::isfinite(d)) {
        out += "null";
        return;
    }
    const size_t start = out.size();
    AppendShortest(out, d);
    // A whole double keeps a decimal point, so that it reads back as a double.
    if (out.find_first_of(".e", start) == std::string::npos) out += ".0";
}

void Write(std::string& out, const Json& j, int indent, int depth);

// Starts a line at the given depth, when the text is indented at all.
void NewLine(std::string& out, int indent, int level) {
    if (indent <= 0) return;
    out += '\n';
    out.append(static_cast<size_t>(indent * level), ' ');
}

void WriteArray(std::string& out, const Json::Array& items, int indent, int depth) {
    out += '[';
    for (size_t i = 0; i < items.size(); ++i) {
        if (i) out += ',';
        NewLine(out, indent, depth + 1);
        Write(out, items[i], indent, depth + 1);
    }
    if (!items.empty()) NewLine(out, indent, depth);
    out += ']';
}

void WriteObject(std::string& out, const Json::Object& members, int indent, int depth) {
    out += '{';
    bool first = true;
    for (const auto& [name, value] : members) {
        if (!first) out += ',';
        first = false;
        NewLine(out, indent, depth + 1);
        WriteString(out, name);
        out += indent > 0 ? ": " : ":";
        Write(out, value, indent, depth + 1);
    }
    if (!members.empty()) NewLine(out, indent, depth);
    out += '}';
}

void Write(std::string& out, const Json& j, int indent, int depth) {
    switch (j.type()) {
        case Json::Type::Null:
            out += "null";
            break;
        case Json::Type::Bool:
            out += j.AsBool() ? "true" : "false";
            break;
        case Json::Type::Int:
            AppendShortest(out, j.AsInt());
            break;
        case Json::Type::Double:
            WriteDouble(out, j.AsDouble());
            break;
        case Json::Type::String:
            WriteString(out, j.AsString());
            break;
        case Json::Type::Array:
            WriteArray(out, j.AsArray(), indent, depth);
            break;
        case Json::Type::Object:
            WriteObject(out, j.AsObject(), indent, depth);
            break;
    }
}

}  // namespace

Json Json::Parse(std::string_view text) { return Reader(text).Document(); }

std::string Json::Dump(int indent) const {
    std::string out;
    Write(out, *this, indent, 0);
    return out;
}

}  // namespace engine
