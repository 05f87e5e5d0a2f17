/*
 * Converts type-erased records to and from JSON through the handle's ops_ table.
 */
#include "engine/records/any_record.h"

#include "engine/records/json.h"

namespace engine {

Json AnyRecord::ToJson() const {
    Json out;
    if (record_) ops_->write(record_.get(), out);
    return out;
}

std::string AnyRecord::Dump(int indent) const { return ToJson().Dump(indent); }

std::string AnyRecord::Dump(Json& room, int indent) const {
    // An empty handle must still reset room, or an earlier record would be dumped.
    if (record_)
        ops_->write(record_.get(), room);
    else
        room = Json();
    return room.Dump(indent);
}

void AnyRecord::Read(const Json& in) const {
    // An empty handle silently ignores the document.
    if (record_) ops_->read(record_.get(), in);
}

}  // namespace engine
