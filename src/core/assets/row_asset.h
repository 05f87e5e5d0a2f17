// Registers a packed table row type as an asset: one JSON record file per row. A broken file is a
// content fault naming the file, and loads as nothing.
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "engine/assets/asset_types.h"
#include "engine/assets/content_fault.h"
#include "engine/records/record_json.h"

namespace cb {

template <class Row>
void RegisterRowAsset(std::string typeName) {
    engine::AssetTypes::Register<Row>(
        std::move(typeName), {".json"}, [](const engine::AssetSource& source) -> std::shared_ptr<Row> {
            std::optional<std::string> text = source.ReadAll();
            if (!text) return nullptr;
            try {
                return std::make_shared<Row>(engine::ReadJsonText<Row>(*text));
            } catch (const std::exception& e) {
                engine::LogContentFaults({{std::string(source.displayName), 0, e.what()}});
                return nullptr;
            }
        });
}

}  // namespace cb
