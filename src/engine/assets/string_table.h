// The texts players read, in every language the game speaks. Each feature keeps one text file in
// which every key holds its texts side by side, one line per language:
//
//     # comments start with a hash
//     [network_retry]
//     en: Retry ({0}/{1})
//     ko: 다시 시도 ({0}/{1})
//     ...
//
// Reading reports every fault with file and line: a malformed line, a key given twice, a language
// missing or unknown, and placeholders ({0}, {1:F1}, {arg1}) that differ between the languages.
#pragma once
#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/assets/content_fault.h"
#include "engine/values/ordered_map.h"

namespace engine {

class Assets;
class StringTableReader;

// English, Korean, Japanese and Traditional Chinese; English is the one others are checked against.
inline constexpr std::array<std::string_view, 4> kTextLanguages = {"en", "ko", "ja", "zh-TW"};

// The index of a language code in kTextLanguages, or nothing.
std::optional<size_t> TextLanguageIndex(std::string_view code);

class StringTable {
public:
    struct Entry {
        std::array<std::string, kTextLanguages.size()> texts;
        std::array<int, kTextLanguages.size()> textLines{};  // 0 where that language is missing
        std::string file;
        int line = 0;  // of the [key] line
    };

    // Adds the keys of one text file. Faults go to `faults`; what could be read is kept, so one bad
    // line costs one text, not the whole file.
    void Parse(std::string_view text, std::string_view fileName, std::vector<ContentFault>& faults);
    // Every ".txt" file of a folder of the assets, in sorted order. A key defined in two files is
    // a fault naming both.
    std::vector<ContentFault> LoadFolder(const Assets& assets, std::string_view folder);

    // Nothing when the key or its text in that language is missing; "" only where the file says so.
    const std::string* Find(std::string_view key, std::string_view language) const;
    const Entry* FindEntry(std::string_view key) const;
    bool Contains(std::string_view key) const { return FindEntry(key) != nullptr; }
    const std::vector<std::string>& Keys() const { return keys_; }  // in the order read
    size_t Size() const { return keys_.size(); }

    static constexpr std::string_view kFileExtension = ".txt";

private:
    friend class StringTableReader;
    void Add(std::string key, Entry entry);

    // Looked up by view: a text shown in a battle (a debuff's word) costs no copy of its key.
    std::unordered_map<std::string, Entry, StringHash, std::equal_to<>> entries_;
    std::vector<std::string> keys_;
};

// The placeholder numbers a text uses ({0} and {arg1} both count as 0), or a fault message when
// its braces are malformed. "{{" and "}}" stand for plain braces.
struct PlaceholderScan {
    std::vector<int> indices;  // sorted, each once
    std::string fault;
};
PlaceholderScan ScanPlaceholders(std::string_view text);

}  // namespace engine
