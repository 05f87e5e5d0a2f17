// Registers the record type of a saved kind, from the owning feature's own .cpp file:
//
//     static const cb::SaveKindRecord<ProgressSaveDataType> kProgressKind(ESaveDataType::Progress);
//
// Include this only in .cpp files: it brings in the record conversion.
#pragma once
#include <memory>

#include "engine/records/record_json.h"
#include "player/save/save_kinds.h"

namespace cb {

template <typename T>
struct SaveKindRecord {
    explicit SaveKindRecord(ESaveDataType kind) { detail::RegisterSaveKindDecoder(kind, &Decode); }

    // A new record with its constructor's defaults, then every field the document holds.
    static engine::AnyRecord Decode(const engine::Json& document) {
        auto record = std::make_shared<T>();
        engine::FromJson(document, *record);
        return engine::ShareRecord(std::move(record));
    }
};

}  // namespace cb
