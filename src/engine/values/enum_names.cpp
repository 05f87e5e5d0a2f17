/*
 * Reads the text of an enumeration's declaration at run time and answers look-ups from value to
 * name and from name to value. The constructor parses members in order, since an initialiser may
 * refer to earlier ones, and then builds the indexes over the finished lists. Look-ups go through
 * member indexes, which lead into the parallel name and value lists. Adding a member later changes
 * those lists and rebuilds the indexes without a lock, so it must not overlap with a look-up.
 */
#include "engine/values/enum_names.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <unordered_map>

#include "engine/values/invariant_text.h"

namespace engine {

// Values of most enumerations are dense from zero: a flat table answers IndexOf without hashing.
struct EnumNames::Table {
    std::string typeName;
    std::vector<std::string> names;
    std::vector<int64_t> values;
    int64_t denseBase = 0;
    // When this is empty, IndexOf turns to the sparse map; just one of the two is filled.
    std::vector<int32_t> dense;  // value - denseBase -> index, -1 for a gap
    std::unordered_map<int64_t, size_t> sparse;
    // The keys point into the strings of names, so any insertion there, which may move them, calls
    // for a rebuild.
    std::unordered_map<std::string_view, size_t> byName;
    // Owns its keys, because the lowered spellings are stored nowhere else.
    std::unordered_map<std::string, size_t> byLowerName;
    // The members of the declaration come first; those added from elsewhere follow.
    size_t declared = 0;

    // The members' names and values, as the declaration gives them.
    void ReadDeclaration(std::string_view declaration);
    // Each value to the index of its first member: in the flat table when the values span little.
    void IndexValues();
    // The name maps view the strings of `names`, which no longer change.
    void IndexNames();
};

namespace {

// Caps the flat table at 4096 slots of four bytes, 16 KiB for an enumeration.
constexpr int64_t kMaxDenseSpan = 4096;

bool IsIdentifierChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Reads the initialiser of one member: terms joined by | << + -, left to right. A term is an
// integer literal (decimal or 0x, with ' separators) or the name of an earlier member.
class InitialiserReader {
public:
    // Borrows the lists that ReadDeclaration is still filling, so an initialiser sees the members
    // before its own and no others.
    InitialiserReader(std::string_view text, const std::vector<std::string>& names,
                      const std::vector<int64_t>& values, std::string_view typeName)
        : text_(text), names_(names), values_(values), typeName_(typeName) {}

    // Operators have no precedence: 1 | 1 << 2 is read as (1 | 1) << 2 and gives 4, while 1 | (1
    // << 2) gives 5.
    int64_t Read() {
        int64_t value = Term();
        // Blanks are skipped before the end is tested, so trailing ones do not count as a missing
        // operator.
        while (Skip(), pos_ < text_.size()) {
            if (Take("<<")) {
                value = static_cast<int64_t>(static_cast<uint64_t>(value) << Term());
            } else if (Take("|")) {
                value |= Term();
            } else if (Take("+")) {
                value += Term();
            } else if (Take("-")) {
                value -= Term();
            } else {
                Fail();
            }
        }
        return value;
    }

private:
    void Skip() {
        while (pos_ < text_.size() && text_[pos_] == ' ') ++pos_;
    }
    bool Take(std::string_view token) {
        if (text_.substr(pos_, token.size()) != token) return false;
        pos_ += token.size();
        return true;
    }
    int64_t Term() {
        Skip();
        if (Take("(")) {
            // A group ends at the first closing parenthesis, so groups do not nest; an inner one
            // would reach the nested reader without its end and fail.
            size_t close = text_.find(')', pos_);
            if (close == std::string_view::npos) Fail();
            int64_t v =
                InitialiserReader(text_.substr(pos_, close - pos_), names_, values_, typeName_).Read();
            pos_ = close + 1;
            return v;
        }
        bool negative = Take("-");
        Skip();
        size_t start = pos_;
        while (pos_ < text_.size() && IsIdentifierChar(text_[pos_])) ++pos_;
        std::string word(text_.substr(start, pos_ - start));
        if (word.empty()) Fail();
        int64_t v = 0;
        if (std::isdigit(static_cast<unsigned char>(word[0]))) {
            std::erase(word, '\'');
            // Neither u nor l is a hexadecimal digit, so stripping suffixes before the base is
            // known cannot eat into a 0x literal.
            while (!word.empty() &&
                   (word.back() == 'u' || word.back() == 'U' || word.back() == 'l' || word.back() == 'L'))
                word.pop_back();
            bool hex = word.size() > 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X');
            std::optional<int64_t> parsed;
            if (hex) {
                // Read as unsigned to accept all 64 bits: 0xFFFFFFFFFFFFFFFF becomes -1.
                parsed = static_cast<int64_t>(std::stoull(word.substr(2), nullptr, 16));
            } else {
                parsed = ParseInt64(word);
            }
            if (!parsed) Fail();
            v = *parsed;
        } else {
            // A linear search, because the name maps are not built until the whole declaration has
            // been read.
            size_t i = 0;
            while (i < names_.size() && names_[i] != word) ++i;
            if (i == names_.size()) Fail();
            v = values_[i];
        }
        return negative ? -v : v;
    }
    // Callers rely on this not returning: Term dereferences parsed and indexes values_ right after
    // its checks.
    [[noreturn]] void Fail() const {
        throw std::logic_error("enumeration " + std::string(typeName_) + ": cannot read the value \"" +
                               std::string(text_) + "\"");
    }

    std::string_view text_;
    size_t pos_ = 0;
    const std::vector<std::string>& names_;
    const std::vector<int64_t>& values_;
    std::string_view typeName_;
};

}  // namespace

void EnumNames::Table::ReadDeclaration(std::string_view declaration) {
    // The value of the next member without an initialiser, as in C++: "A, B = 4, C" gives 0, 4 and
    // 5.
    int64_t next = 0;
    size_t start = 0;
    // Start may equal the size after a trailing comma, which yields one empty item; the final step
    // sets it past the size and ends the loop.
    while (start <= declaration.size()) {
        size_t comma = declaration.find(',', start);
        if (comma == std::string_view::npos) comma = declaration.size();
        std::string_view item = TrimBlanks(declaration.substr(start, comma - start));
        start = comma + 1;
        if (item.empty()) continue;  // a trailing comma
        size_t equals = item.find('=');
        std::string name(TrimBlanks(item.substr(0, equals)));
        int64_t value = next;
        if (equals != std::string_view::npos)
            value = InitialiserReader(TrimBlanks(item.substr(equals + 1)), names, values, typeName).Read();
        // Appended after the initialiser is read, so a member cannot refer to itself.
        names.push_back(std::move(name));
        values.push_back(value);
        next = value + 1;
    }
}

void EnumNames::Table::IndexValues() {
    int64_t low = 0, high = -1;
    for (size_t i = 0; i < values.size(); ++i) {
        low = i == 0 ? values[i] : std::min(low, values[i]);
        high = i == 0 ? values[i] : std::max(high, values[i]);
    }
    // The subtraction is unsigned because the span of two int64_t values can overflow a signed
    // one. Values 0 to 4095 are dense; 0 and 4096 together are not.
    bool isDense =
        !values.empty() && static_cast<uint64_t>(high) - static_cast<uint64_t>(low) < kMaxDenseSpan;
    if (isDense) {
        denseBase = low;
        dense.assign(static_cast<size_t>(high - low + 1), -1);
    }
    for (size_t i = 0; i < values.size(); ++i) {
        if (isDense) {
            int32_t& slot = dense[static_cast<size_t>(values[i] - low)];
            // The first member with a value keeps the slot, as emplace does in the sparse map:
            // with "A = 1, B = 1", the value 1 is named A, though both names parse.
            if (slot < 0) slot = static_cast<int32_t>(i);
        } else {
            sparse.emplace(values[i], i);
        }
    }
}

void EnumNames::Table::IndexNames() {
    for (size_t i = 0; i < names.size(); ++i) {
        byName.emplace(names[i], i);
        // Of names that differ only in case, the first declared keeps the lowered key.
        byLowerName.emplace(AsciiLower(names[i]), i);
    }
}

EnumNames::EnumNames(std::string_view typeName, std::string_view declaration)
    : table_(std::make_unique<Table>()) {
    // Set before parsing, since a failed initialiser names the type in its message.
    table_->typeName = typeName;
    table_->ReadDeclaration(declaration);
    table_->declared = table_->names.size();
    table_->IndexValues();
    table_->IndexNames();
}

// Defined where Table is complete, which std::unique_ptr needs in order to delete it.
EnumNames::~EnumNames() = default;

std::string_view EnumNames::TypeName() const { return table_->typeName; }
size_t EnumNames::Count() const { return table_->names.size(); }
// The index must be below Count() and is not checked. The view holds until AddMember shifts the
// strings.
std::string_view EnumNames::NameAt(size_t index) const { return table_->names[index]; }
int64_t EnumNames::ValueAt(size_t index) const { return table_->values[index]; }

std::optional<size_t> EnumNames::IndexOf(int64_t value) const {
    const Table& t = *table_;
    if (!t.dense.empty()) {
        // A value below the base wraps to a huge offset, so one comparison rejects both sides:
        // with base 10, value 9 gives 2^64 - 1.
        uint64_t offset = static_cast<uint64_t>(value) - static_cast<uint64_t>(t.denseBase);
        if (offset >= t.dense.size() || t.dense[offset] < 0) return std::nullopt;
        return static_cast<size_t>(t.dense[offset]);
    }
    auto it = t.sparse.find(value);
    if (it == t.sparse.end()) return std::nullopt;
    return it->second;
}

std::optional<int64_t> EnumNames::Parse(std::string_view text, bool ignoreCase) const {
    const Table& t = *table_;
    std::string_view name = TrimBlanks(text);
    // The exact spelling is tried first even when case is ignored, so members that differ only in
    // case stay distinct.
    if (auto it = t.byName.find(name); it != t.byName.end()) return t.values[it->second];
    if (ignoreCase) {
        if (auto it = t.byLowerName.find(AsciiLower(name)); it != t.byLowerName.end())
            return t.values[it->second];
    }
    // A number is accepted even when no member has that value.
    return ParseInt64(name);
}

// The table is built again, which the look-ups that follow read; none runs meanwhile, since members
// are added at static initialisation.
void EnumNames::AddMember(std::string_view name, int64_t value) const {
    Table& t = *table_;
    // Stricter than a declaration, which may give two members the same value.
    if (name.empty() || t.byName.contains(name) || IndexOf(value))
        throw std::logic_error("enumeration " + t.typeName + ": the member " + std::string(name) + " = " +
                               std::to_string(value) + " takes a name or a value that it has already");
    // Added members are kept sorted by value after the declared ones, so the result does not
    // depend on the order of static initialisers. Adding 20 and then 10 to three declared members
    // puts 10 at index 3 and moves 20 to 4, so indexes must not be kept across calls.
    size_t at = t.declared;
    while (at < t.values.size() && t.values[at] < value) ++at;
    t.names.insert(t.names.begin() + static_cast<std::ptrdiff_t>(at), std::string(name));
    t.values.insert(t.values.begin() + static_cast<std::ptrdiff_t>(at), value);
    // The old flat table has to go first: if the new value stretches the span past the limit,
    // IndexValues fills the sparse map alone, and IndexOf would still prefer a leftover dense one.
    t.dense.clear();
    t.sparse.clear();
    t.byName.clear();
    t.byLowerName.clear();
    t.IndexValues();
    t.IndexNames();
}

std::string EnumNames::NameOf(int64_t value) const {
    if (auto index = IndexOf(value)) return table_->names[*index];
    // An unnamed value becomes its decimal text, the form that the last step of Parse reads.
    return std::to_string(value);
}

}  // namespace engine
