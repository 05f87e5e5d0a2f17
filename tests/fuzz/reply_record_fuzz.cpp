// A reply's envelope read into the record its service reads it into: every record registered in
// server/reply_records.h, or those of the families that CB_FUZZ_FAMILY names: a family is the first
// word of a record's name ("Guild", "Vanguard"), "Guild,Vanguard" names two and "!Guild,Vanguard"
// all the others; CB_FUZZ_FAMILY=list prints each record's. A record read must write
// out as something that reads back into the same record: the client keeps and sends on what it read.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/records/json.h"
#include "fuzz/fuzz_input.h"
#include "server/reply_records.h"

namespace {

struct Record {
    std::string name;
    cb::ReplyRecordReader read;
};

std::vector<Record>& Records() {
    static std::vector<Record> records;
    return records;
}

// "std::vector<cb::GuildMember>" belongs to "Guild".
std::string FamilyOf(std::string_view name) {
    for (std::string_view wrapper : {"std::vector<", "std::optional<"})
        if (name.starts_with(wrapper)) name.remove_prefix(wrapper.size());
    if (size_t colons = name.rfind("::", name.find('<')); colons != std::string_view::npos)
        name.remove_prefix(colons + 2);
    size_t end = 1;
    while (end < name.size() && std::islower(static_cast<unsigned char>(name[end]))) ++end;
    return std::string(name.substr(0, end));
}

// Whether the family is among those that `wanted` names.
bool Wanted(std::string_view wanted, std::string_view family) {
    const bool others = wanted.starts_with('!');
    if (others) wanted.remove_prefix(1);
    bool named = false;
    for (size_t start = 0; start <= wanted.size();) {
        const size_t end = std::min(wanted.find(',', start), wanted.size());
        named = named || wanted.substr(start, end - start) == family;
        start = end + 1;
    }
    return wanted.empty() || named != others;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const char* wanted = std::getenv("CB_FUZZ_FAMILY");
    const std::string family = wanted ? wanted : "";
    if (family == "list") {
        for (const auto& [name, read] : cb::ReplyRecordReaders())
            std::printf("%s\t%s\n", FamilyOf(name).c_str(), name.c_str());
        std::exit(0);
    }
    for (const auto& [name, read] : cb::ReplyRecordReaders())
        if (Wanted(family, FamilyOf(name))) Records().push_back({name, read});
    if (Records().empty()) {
        std::fprintf(stderr, "no reply records of the family %s\n", family.c_str());
        std::exit(2);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    cb::fuzz::FuzzInput input(data, size);
    const Record& record = Records()[input.Byte() % Records().size()];
    // Most inputs are the data alone, in an envelope of a success; some the whole envelope.
    const bool whole = input.Byte() & 1;
    const std::string text =
        whole ? std::string(input.Rest())
              : R"({"code":200,"hasError":false,"data":)" + std::string(input.Rest()) + "}";
    engine::Json envelope;
    try {
        envelope = engine::Json::Parse(text);
    } catch (const engine::JsonError&) {
        return 0;
    }
    const std::optional<engine::Json> written = record.read(envelope);
    if (!written) return 0;
    const std::optional<engine::Json> again = record.read(*written);
    if (!again || again->Dump() != written->Dump()) {
        std::fprintf(stderr, "%s reads back otherwise:\n%s\n%s\n", record.name.c_str(),
                     written->Dump().c_str(), again ? again->Dump().c_str() : "(refused)");
        std::abort();
    }
    return 0;
}
