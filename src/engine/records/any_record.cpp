#include "engine/records/any_record.h"

#include "engine/records/json.h"

namespace engine {

Json AnyRecord::ToJson() const { return record_ ? ops_->write(record_.get()) : Json(); }

std::string AnyRecord::Dump(int indent) const { return ToJson().Dump(indent); }

void AnyRecord::Read(const Json& in) const {
    if (record_) ops_->read(record_.get(), in);
}

}  // namespace engine
