#include "engine/text/rich_text.h"

#include <algorithm>
#include <charconv>

#include "engine/values/utf8.h"

namespace engine {
namespace {

// The colour names that texts write besides #rrggbb ("<color=yellow>"), with their usual values.
std::optional<Color> ColorNamed(std::string_view name) {
    struct Named {
        std::string_view name;
        const char* hex;
    };
    static constexpr Named kNames[] = {{"white", "#ffffff"},  {"black", "#000000"},  {"red", "#ff0000"},
                                       {"green", "#00ff00"},  {"blue", "#0000ff"},   {"yellow", "#ffff00"},
                                       {"orange", "#ffa500"}, {"purple", "#a020f0"}, {"grey", "#808080"},
                                       {"gray", "#808080"},   {"cyan", "#00ffff"},   {"magenta", "#ff00ff"}};
    for (const Named& n : kNames)
        if (n.name == name) return Color::Parse(n.hex);
    return std::nullopt;
}

// Longer than any tag of ours, so a stray '<' does not swallow the rest of a long text.
constexpr size_t kLongestTag = 200;
constexpr float kSmallestTagSize = 1, kLargestTagSize = 1000, kLargestPercent = 10;
// Stands for an inline sprite in line breaking: an object, not a letter of any script.
constexpr char32_t kObjectReplacement = 0xFFFC;

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// A value as written after '=': "quoted", 'quoted' or bare up to the next space.
std::optional<std::string_view> ReadValue(std::string_view& rest) {
    rest = Trim(rest);
    if (rest.empty()) return std::nullopt;
    if (rest.front() == '"' || rest.front() == '\'') {
        size_t close = rest.find(rest.front(), 1);
        if (close == std::string_view::npos) return std::nullopt;
        std::string_view value = rest.substr(1, close - 1);
        rest.remove_prefix(close + 1);
        return value;
    }
    size_t end = rest.find_first_of(" \t");
    std::string_view value = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end);
    return value;
}

std::optional<float> ReadNumber(std::string_view text) {
    float value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// The tags open at a point of the text, innermost last. The style of a character is the fold of
// them all, so closing an outer tag early leaves the inner ones in force.
class TagStack {
public:
    enum class Kind { Bold, Color, Size, Link };
    struct Tag {
        Kind kind;
        TextStyle change;  // the field of `kind` holds the tag's value
    };

    explicit TagStack(RichText& out) : out_(out) {}
    int Current() const { return current_; }

    void Open(Tag tag) {
        open_.push_back(tag);
        Refold();
    }
    // Closes the innermost open tag of that kind; a close with nothing open is dropped.
    void Close(Kind kind) {
        for (size_t i = open_.size(); i-- > 0;)
            if (open_[i].kind == kind) {
                open_.erase(open_.begin() + i);
                Refold();
                return;
            }
    }

private:
    void Refold() {
        TextStyle style;
        for (const Tag& tag : open_) {
            switch (tag.kind) {
                case Kind::Bold:
                    style.bold = true;
                    break;
                case Kind::Color:
                    style.color = tag.change.color;
                    break;
                case Kind::Size:
                    style.size = tag.change.size;
                    style.percent = tag.change.percent;
                    break;
                case Kind::Link:
                    style.link = tag.change.link;
                    break;
            }
        }
        auto found = std::find(out_.styles.begin(), out_.styles.end(), style);
        if (found == out_.styles.end()) found = out_.styles.insert(out_.styles.end(), style);
        current_ = int(found - out_.styles.begin());
    }

    RichText& out_;
    std::vector<Tag> open_;
    int current_ = 0;
};

class Parser {
public:
    explicit Parser(RichText& out) : out_(out) {}

    void Run(std::string_view text) {
        for (size_t pos = 0; pos < text.size();) {
            if (text[pos] == '<' && TryTag(text, pos)) continue;
            char32_t cp = DecodeUtf8(text, pos);
            if (cp != '\r') out_.elements.push_back({cp, tags_.Current()});
        }
    }

private:
    using Kind = TagStack::Kind;

    // Reads a known tag at text[pos] and moves past it; false leaves it to be shown as text.
    bool TryTag(std::string_view text, size_t& pos) {
        size_t close = text.find('>', pos + 1);
        if (close == std::string_view::npos || close - pos > kLongestTag) return false;
        std::string_view body = text.substr(pos + 1, close - pos - 1);
        // "a < b > c" is a sentence: a tag's name follows the '<' at once.
        if (body.empty() || body.front() == ' ' || body.front() == '\t') return false;
        if (body.find('<') != std::string_view::npos || !Apply(Trim(body))) return false;
        pos = close + 1;
        return true;
    }

    bool Apply(std::string_view tag) {
        static constexpr std::pair<std::string_view, Kind> kClosers[] = {
            {"/b", Kind::Bold}, {"/color", Kind::Color}, {"/size", Kind::Size}, {"/link", Kind::Link}};
        for (auto [name, kind] : kClosers)
            if (tag == name) {
                tags_.Close(kind);
                return true;
            }
        if (tag == "b") {
            tags_.Open({Kind::Bold, {}});
            return true;
        }
        if (auto value = Attribute(tag, "color")) {
            auto color = Color::Parse(*value);
            if (!color) color = ColorNamed(*value);
            if (color) tags_.Open({Kind::Color, {.color = color}});
            return color.has_value();
        }
        if (auto value = Attribute(tag, "size")) return OpenSize(*value);
        if (auto value = Attribute(tag, "link")) {
            out_.links.emplace_back(*value);
            tags_.Open({Kind::Link, {.link = int(out_.links.size()) - 1}});
            return true;
        }
        if (tag.starts_with("sprite ") || tag.starts_with("sprite\t")) {
            auto name = Attribute(Trim(tag.substr(6)), "name");
            if (!name || name->empty()) return false;
            out_.sprites.emplace_back(*name);
            out_.elements.push_back({kObjectReplacement, tags_.Current(), int(out_.sprites.size()) - 1});
            return true;
        }
        return false;
    }

    // The value of `name=value` at the start of a tag; whatever follows it is ignored.
    static std::optional<std::string_view> Attribute(std::string_view tag, std::string_view name) {
        if (!tag.starts_with(name)) return std::nullopt;
        std::string_view rest = Trim(tag.substr(name.size()));
        if (rest.empty() || rest.front() != '=') return std::nullopt;
        rest.remove_prefix(1);
        return ReadValue(rest);
    }

    bool OpenSize(std::string_view value) {
        bool percent = value.ends_with('%');
        auto number = ReadNumber(percent ? value.substr(0, value.size() - 1) : value);
        if (!number) return false;
        TextStyle change;
        if (percent) {
            change.percent = *number / 100;
            if (!(change.percent > 0 && change.percent <= kLargestPercent)) return false;
        } else {
            change.size = *number;
            if (!(change.size >= kSmallestTagSize && change.size <= kLargestTagSize)) return false;
        }
        tags_.Open({Kind::Size, change});
        return true;
    }

    RichText& out_;
    TagStack tags_{out_};
};

}  // namespace

RichText RichText::Parse(std::string_view text, bool literal) {
    RichText out;
    out.Reparse(text, literal);
    return out;
}

void RichText::Reparse(std::string_view text, bool literal) {
    elements.clear();
    styles.assign(1, TextStyle{});
    links.clear();
    sprites.clear();
    // A character takes at least one byte, so this is all the room the elements need.
    elements.reserve(text.size());
    if (literal) {
        for (size_t pos = 0; pos < text.size();) {
            char32_t cp = DecodeUtf8(text, pos);
            if (cp != '\r') elements.push_back({cp, 0});
        }
        return;
    }
    Parser(*this).Run(text);
}

}  // namespace engine
