/*
 * Reads text tables made of "[key]" blocks with one text per language, and looks texts up by key
 * and language. LoadFolder sorts the files and passes each to Parse, where a StringTableReader
 * takes it line by line, collecting a block in open_ until the next key line or the end of the
 * file closes it. Closing checks the block as a whole and adds it to the table. Faults are
 * appended to a list and reading goes on, so one run reports many of them. Find then works only on
 * what was added.
 */
#include "engine/assets/string_table.h"

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>

#include "engine/assets/assets.h"
#include "engine/device/atomic_file.h"
#include "engine/values/invariant_text.h"
#include "engine/values/utf16.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr int kMaxPlaceholder = 99;
constexpr size_t kLanguageCount = kTextLanguages.size();

// Works on bytes. The unsigned char matters: bytes of non-ASCII UTF-8 are 0x80 and up and pass,
// while as a signed char they would be negative and fail the first test.
bool IsValidKey(std::string_view key) {
    return !key.empty() && std::all_of(key.begin(), key.end(), [](unsigned char c) {
        return c > 0x20 && c != 0x7f && c != '[' && c != ']' && c != '#';
    });
}

bool AllDigits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// "\n" is a line break, "\t" a tab, "\\" and "\"" themselves.
std::optional<std::string> Unescape(std::string_view text, std::string& fault) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        // A backslash at the very end has no next character; the zero leads to the default case,
        // whose message then shows the backslash alone.
        char next = i + 1 < text.size() ? text[i + 1] : '\0';
        switch (next) {
            case 'n':
                out += '\n';
                break;
            case 't':
                out += '\t';
                break;
            case '\\':
                out += '\\';
                break;
            case '"':
                out += '"';
                break;
            default:
                fault = fmt::format("unknown escape \"\\{}\"; the escapes are \\n, \\t, \\\\ and \\\"",
                                    next ? std::string(1, next) : std::string());
                return std::nullopt;
        }
        // Skips the escaped character as well; the loop's own step has only passed the backslash.
        // Without this, "\\n" written with two backslashes would be read as a backslash and then a
        // plain "n" only by luck of the second one not being seen as a new escape.
        ++i;
    }
    return out;
}

std::string ListPlaceholders(const std::vector<int>& indices) {
    if (indices.empty()) return "no placeholders";
    std::string list;
    // In a fmt string doubled braces print one, so indices 0 and 2 come out as "{0}, {2}".
    for (int index : indices) list += fmt::format("{}{{{}}}", list.empty() ? "" : ", ", index);
    return list;
}

// One [key] block while it is being read.
struct OpenKey {
    std::string key;
    int line = 0;
    std::array<int, kLanguageCount> lines{};  // 0: that language is not given yet
    std::array<std::string, kLanguageCount> texts;
};

}  // namespace

// The position found here is also the index into an entry's texts and lines, so those arrays
// follow the order of kTextLanguages.
std::optional<size_t> TextLanguageIndex(std::string_view code) {
    auto found = std::find(kTextLanguages.begin(), kTextLanguages.end(), code);
    if (found == kTextLanguages.end()) return std::nullopt;
    return size_t(found - kTextLanguages.begin());
}

// Gives the distinct placeholder indices in rising order, or a fault at the first bad brace. After
// a fault the indices are partial and unsorted, so `fault` has to be looked at first.
PlaceholderScan ScanPlaceholders(std::string_view text) {
    PlaceholderScan scan;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '}') {
            // Doubled braces are plain text and are passed in pairs: "{{0}}" has no placeholder,
            // and in "{0}}}" the last two braces are one plain "}".
            if (i + 1 < text.size() && text[i + 1] == '}') {
                ++i;
                continue;
            }
            scan.fault = "a lone \"}\"; write \"}}\" for a plain brace";
            return scan;
        }
        if (text[i] != '{') continue;
        if (i + 1 < text.size() && text[i + 1] == '{') {
            ++i;
            continue;
        }
        size_t close = text.find('}', i + 1);
        if (close == std::string_view::npos) {
            scan.fault = "a \"{\" that is never closed; write \"{{\" for a plain brace";
            return scan;
        }
        std::string_view inner = text.substr(i + 1, close - i - 1);
        // What follows a comma or colon is layout, not name: "1:F1" gives "1".
        std::string_view name = inner.substr(0, inner.find_first_of(",:"));
        int index = -1;
        // The length limit keeps std::stoi far from overflow and the index at 99 or below.
        if (AllDigits(name) && name.size() <= 2) {
            index = std::stoi(std::string(name));
        } else if (name.starts_with("arg") && AllDigits(name.substr(3)) && name.size() <= 5) {
            // The "arg" form counts from one: "arg1" is index 0, the same as "{0}". "arg0" becomes
            // -1 and is refused below.
            index = std::stoi(std::string(name.substr(3))) - 1;
        }
        // A "{" inside means that the closing brace found belongs to a later placeholder, as in
        // "{0 and {1}".
        if (index < 0 || index > kMaxPlaceholder || inner.find('{') != std::string_view::npos) {
            scan.fault = fmt::format(
                "\"{{{}}}\" is not a placeholder such as {{0}} or {{1:F1}}; write \"{{{{\" for a "
                "plain brace",
                inner);
            return scan;
        }
        scan.indices.push_back(index);
        // Continues after the closing brace, which would otherwise be reported as a lone one.
        i = close;
    }
    // Order and repeats are dropped because languages may differ in both: "{1} {0} {1}" and "{0}
    // {1}" each give 0 and 1.
    std::sort(scan.indices.begin(), scan.indices.end());
    scan.indices.erase(std::unique(scan.indices.begin(), scan.indices.end()), scan.indices.end());
    return scan;
}

// Reads one text file line by line into a table; each kind of line has its own step.
class StringTableReader {
public:
    StringTableReader(StringTable& table, std::string_view file, std::vector<ContentFault>& faults)
        : table_(table), file_(file), faults_(faults) {}

    void Read(std::string_view text) {
        if (text.starts_with(kUtf8Bom)) text.remove_prefix(kUtf8Bom.size());
        // A last line without a line break is read too, as `end` is then the text's size and
        // `start` passes it. Text that ends in a line break yields one more, empty line, which
        // ReadLine ignores.
        for (size_t start = 0; start <= text.size();) {
            size_t end = std::min(text.find('\n', start), text.size());
            ReadLine(text.substr(start, end - start));
            start = end + 1;
        }
        // The last block has no key line after it to close it.
        CloseKey();
    }

private:
    void Fault(int line, std::string message) { faults_.push_back({file_, line, std::move(message)}); }

    void ReadLine(std::string_view raw) {
        // Counted before any check, so blank, comment and faulty lines count too and the numbers
        // match an editor's, from 1.
        ++lineNumber_;
        if (!IsValidUtf8(raw)) return Fault(lineNumber_, "this line is not valid UTF-8");
        std::string_view line = TrimBlanks(raw);
        if (line.empty() || line.front() == '#') return;
        if (line.front() == '[') return ReadKeyLine(line);
        ReadTextLine(line);
    }

    void ReadKeyLine(std::string_view line) {
        // The block before must be in the table first, or a key repeated directly after itself
        // would not be found as a duplicate.
        CloseKey();
        skipping_ = true;  // until the key proves good, its texts are not read
        if (line.back() != ']') return Fault(lineNumber_, "a key line must end with \"]\"");
        std::string key(TrimBlanks(line.substr(1, line.size() - 2)));
        if (!IsValidKey(key))
            return Fault(lineNumber_,
                         fmt::format("\"{}\" is not a key: keys have no spaces, brackets or \"#\"", key));
        // The table is shared by the files of a folder, so this also finds a key defined in an
        // earlier file. The first definition stays, and the later block is skipped.
        if (const StringTable::Entry* earlier = table_.FindEntry(key))
            return Fault(lineNumber_, fmt::format("the key \"{}\" is already defined at {}:{}", key,
                                                  earlier->file, earlier->line));
        open_ = OpenKey{key, lineNumber_};
        skipping_ = false;
    }

    void ReadTextLine(std::string_view line) {
        // Only the first colon parts language from text: "en: Time: {0}" gives "Time: {0}".
        size_t colon = line.find(':');
        std::string_view language =
            colon == std::string_view::npos ? std::string_view{} : TrimBlanks(line.substr(0, colon));
        if (language.empty() || language.find(' ') != std::string_view::npos)
            return Fault(lineNumber_, "expected \"[key]\", a text such as \"en: Start\" or a \"# comment\"");
        // One refused key line gives one fault, without more for the texts below it. Lines that do
        // not have the form of a text are still reported, since that check comes first.
        if (skipping_) return;
        std::optional<size_t> index = TextLanguageIndex(language);
        if (!index)
            return Fault(
                lineNumber_,
                fmt::format("unknown language \"{}\"; the languages are en, ko, ja and zh-TW", language));
        if (!open_) return Fault(lineNumber_, "a text before the first \"[key]\" line");
        // Line numbers start at 1, so any number other than 0 says that the language has been
        // given, and where.
        if (int first = open_->lines[*index])
            return Fault(lineNumber_, fmt::format("a second {} text for \"{}\" (the first is at line {})",
                                                  language, open_->key, first));

        std::string_view value = TrimBlanks(line.substr(colon + 1));
        // Quotes keep blanks at the ends and allow a text that is empty on purpose. The size test
        // stops a single quote character from counting as both the opening and the closing one.
        bool quoted = value.size() >= 2 && value.front() == '"' && value.back() == '"';
        if (quoted)
            value = value.substr(1, value.size() - 2);
        else if (value.empty())
            return Fault(lineNumber_,
                         fmt::format("the {} text of \"{}\" is empty; write \"\" if it is meant to be",
                                     language, open_->key));
        std::string escapeFault;
        std::optional<std::string> text = Unescape(value, escapeFault);
        if (!text) return Fault(lineNumber_, escapeFault);
        // Set only once the text could be read. A text refused for its escape therefore still
        // counts as not given when the block closes.
        open_->lines[*index] = lineNumber_;
        open_->texts[*index] = std::move(*text);
    }

    // A key is checked as a whole once its block ends, then joins the table.
    void CloseKey() {
        // Does nothing before the first key, or when the last key line was refused.
        if (!open_) return;
        CheckAllLanguages();
        CheckPlaceholders();
        // Added even when the checks found faults, so the texts that were given can be looked up
        // and a later duplicate is still noticed.
        table_.Add(open_->key, StringTable::Entry{open_->texts, open_->lines, file_, open_->line});
        open_.reset();
    }

    void CheckAllLanguages() {
        std::string missing;
        for (size_t l = 0; l < kLanguageCount; ++l)
            if (!open_->lines[l])
                missing += fmt::format("{}{}", missing.empty() ? "" : ", ", kTextLanguages[l]);
        if (!missing.empty())
            Fault(open_->line, fmt::format("the key \"{}\" has no text for {}", open_->key, missing));
    }

    // Every language is held to the first one whose placeholders could be read: English when it is there.
    void CheckPlaceholders() {
        // An empty optional means that the text is absent or unreadable, an empty list that it has
        // no placeholders; only the second can be compared.
        std::array<std::optional<std::vector<int>>, kLanguageCount> used;
        for (size_t l = 0; l < kLanguageCount; ++l) {
            if (!open_->lines[l]) continue;
            PlaceholderScan scan = ScanPlaceholders(open_->texts[l]);
            if (scan.fault.empty())
                used[l] = std::move(scan.indices);
            else
                Fault(open_->lines[l],
                      fmt::format("the {} text of \"{}\" has {}", kTextLanguages[l], open_->key, scan.fault));
        }
        auto reference = std::find_if(used.begin(), used.end(), [](auto& u) { return u.has_value(); });
        if (reference == used.end()) return;
        size_t r = size_t(reference - used.begin());
        // Languages before `r` hold no list, so the comparison starts after it. If English uses 0
        // and 1 and Korean only 0, the fault stands at the Korean line.
        for (size_t l = r + 1; l < kLanguageCount; ++l) {
            if (!used[l] || *used[l] == *used[r]) continue;
            Fault(open_->lines[l], fmt::format("the {} text of \"{}\" uses {}, but the {} text uses {}",
                                               kTextLanguages[l], open_->key, ListPlaceholders(*used[l]),
                                               kTextLanguages[r], ListPlaceholders(*used[r])));
        }
    }

    StringTable& table_;
    std::string file_;
    std::vector<ContentFault>& faults_;
    // Empty between blocks; the Check methods read it without asking and are called only from
    // CloseKey, after its test.
    std::optional<OpenKey> open_;
    bool skipping_ = false;  // inside a block whose key line was refused
    int lineNumber_ = 0;
};

void StringTable::Parse(std::string_view text, std::string_view fileName, std::vector<ContentFault>& faults) {
    StringTableReader(*this, fileName, faults).Read(text);
}

// The caller must have ruled out a duplicate: emplace keeps an existing entry, while keys_ would
// list the key again. The key is copied into keys_ first because the next line moves it away.
void StringTable::Add(std::string key, Entry entry) {
    keys_.push_back(key);
    entries_.emplace(std::move(key), std::move(entry));
}

std::vector<ContentFault> StringTable::LoadFolder(const Assets& assets, std::string_view folder) {
    std::vector<ContentFault> faults;
    std::vector<fs::path> files;
    std::error_code code;
    for (auto it = fs::recursive_directory_iterator(assets.Root() / folder, code); !code && it != fs::end(it);
         it.increment(code))
        if (it->is_regular_file(code) && it->path().extension() == kFileExtension)
            files.push_back(it->path());
    // Directory order is unspecified; sorting decides which of two files with the same key counts
    // as the first, the same way on each run.
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        std::string name = assets.DisplayName(file);
        if (std::optional<std::string> text = ReadWholeFile(file))
            Parse(*text, name, faults);
        else
            faults.push_back({name, 0, "could not be read"});
    }
    return faults;
}

const StringTable::Entry* StringTable::FindEntry(std::string_view key) const {
    auto found = entries_.find(key);
    return found == entries_.end() ? nullptr : &found->second;
}

const std::string* StringTable::Find(std::string_view key, std::string_view language) const {
    const Entry* entry = FindEntry(key);
    std::optional<size_t> index = TextLanguageIndex(language);
    // A language with no text gives null, while one written as "" gives a pointer to an empty
    // string; the line number tells the two apart.
    if (!entry || !index || !entry->textLines[*index]) return nullptr;
    return &entry->texts[*index];
}

}  // namespace engine
