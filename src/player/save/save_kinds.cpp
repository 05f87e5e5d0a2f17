/*
 * Maps saved kinds to their document keys and back, and turns documents into records through a
 * table of decoders with one slot per kind. Features fill the slots through SaveKindRecord, and
 * DeserializeDataByType reads them later. An empty slot means that the raw document is kept.
 */
#include "player/save/save_kinds.h"

#include <array>
#include <memory>

#include "engine/records/record_error.h"
#include "engine/records/record_json.h"
#include "engine/values/invariant_text.h"
#include "player/save/save_kind_registration.h"

namespace cb {

namespace {

using engine::AnyRecord;
using engine::Json;

constexpr std::string_view kTableSuffix = "_TABLE";
constexpr size_t kKindCount = 66;

std::array<detail::SaveKindDecoder, kKindCount>& Decoders() {
    // Value-initialised, so each slot starts as null, which is how the readers recognise an
    // unregistered kind.
    static std::array<detail::SaveKindDecoder, kKindCount> decoders{};
    return decoders;
}

std::string RemoveAll(std::string_view text, std::string_view part) {
    std::string out;
    size_t at = 0;
    // For "units_TABLE" the hit is at 5: "units" is appended, the search resumes at 11, and the
    // empty tail ends the copy.
    for (size_t hit; (hit = text.find(part, at)) != std::string_view::npos; at = hit + part.size())
        out.append(text.substr(at, hit - at));
    out.append(text.substr(at));
    return out;
}

}  // namespace

std::string GetSaveKey(ESaveDataType kind) {
    if (!engine::IsDefined(kind)) return std::to_string(static_cast<int32_t>(kind));
    return engine::AsciiLower(engine::EnumName(kind));
}

std::optional<ESaveDataType> GetDataTypeFromSaveKey(std::string_view key) {
    std::string bare = RemoveAll(key, kTableSuffix);
    for (ESaveDataType kind : engine::EnumValues<ESaveDataType>())
        if (kind != ESaveDataType::RankingProfile && GetSaveKey(kind) == bare) return kind;
    return std::nullopt;
}

bool IsTypedLoadKind(ESaveDataType kind) {
    switch (kind) {
        case ESaveDataType::Ark:
        case ESaveDataType::ReturnEvent:
        case ESaveDataType::RaceTower:
        case ESaveDataType::Vanguard:
        case ESaveDataType::ContentsContinue:
        case ESaveDataType::EnchantPackage:
            return false;
        default:
            return engine::IsDefined(kind);
    }
}

AnyRecord DeserializeDataByType(ESaveDataType kind, const Json& document) {
    const auto* decode = engine::AtEnum(Decoders(), kind);
    if (!decode) return {};
    try {
        // Only record and JSON errors become an empty handle; other exceptions reach the caller.
        if (*decode) return (*decode)(document);
        return engine::ShareRecord(std::make_shared<Json>(document));
    } catch (const engine::RecordError&) {
        return {};
    } catch (const engine::JsonError&) {
        return {};
    }
}

bool HasRegisteredRecord(ESaveDataType kind) {
    const auto* decode = engine::AtEnum(Decoders(), kind);
    return decode && *decode;
}

void detail::RegisterSaveKindDecoder(ESaveDataType kind, SaveKindDecoder decode) {
    // A second registration for a kind replaces the first; a kind without a slot is ignored.
    if (auto* slot = engine::AtEnum(Decoders(), kind)) *slot = decode;
}

}  // namespace cb
