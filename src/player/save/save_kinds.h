// The catalogue of saved kinds: each kind's document key, the reverse lookup from a key in a load
// reply, and the decoding of a document into the kind's record. Each feature registers the record
// type of its kinds from its own file (save_kind_registration.h), so the catalogue names no
// feature; a document of a kind whose feature has registered nothing is kept as it stands, so it
// survives a load and is never overwritten by defaults.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "engine/records/any_record.h"
#include "player/save/save_data_type.h"

namespace cb {

// The lower-cased member name ("timelimitedshop"); the decimal value for an undeclared one.
std::string GetSaveKey(ESaveDataType kind);
// The kind a reply item names, by its key or its key followed by "_TABLE" (removed wherever it
// stands); case matters. "rankingprofile" is never restored: that document is a public snapshot
// the client rebuilds, not state.
std::optional<ESaveDataType> GetDataTypeFromSaveKey(std::string_view key);
// The kinds whose owners read them through the service's typed read.
bool IsTypedLoadKind(ESaveDataType kind);

// The document decoded into the kind's registered record, the document itself (as a shared Json)
// for a kind without a registered record, or an empty handle when the document cannot be decoded.
// The load after login calls it on the worker thread: a decoder reads its document alone.
engine::AnyRecord DeserializeDataByType(ESaveDataType kind, const engine::Json& document);
// True once a feature has registered a record type for the kind.
bool HasRegisteredRecord(ESaveDataType kind);

namespace detail {
using SaveKindDecoder = engine::AnyRecord (*)(const engine::Json& document);
void RegisterSaveKindDecoder(ESaveDataType kind, SaveKindDecoder decode);
}  // namespace detail

}  // namespace cb
