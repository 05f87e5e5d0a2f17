// One record of any type, held by shared ownership: the save cache, the upload queue and the
// feature that changes the record all hold the same object, and it becomes text only when it is
// written out. Made with ShareRecord (record_json.h); this header is all that holders need.
#pragma once
#include <memory>
#include <string>

namespace engine {

class Json;

// One object per type, whose address tells the types apart without run-time type information.
template <typename T>
inline constexpr char kRecordTypeTag = 0;

class AnyRecord {
public:
    struct Ops {
        const void* type;
        void (*write)(const void* record, Json& out);
        void (*read)(void* record, const Json& in);
    };

    AnyRecord() = default;
    AnyRecord(std::shared_ptr<void> record, const Ops* ops) : record_(std::move(record)), ops_(ops) {}

    explicit operator bool() const { return record_ != nullptr; }
    // The record's present state as JSON; an empty handle gives null.
    Json ToJson() const;
    std::string Dump(int indent = -1) const;
    // The same text, written through `room`: the document that an earlier write of a record of this
    // type left there is written over in place, so that its texts, lists and members are not made
    // again. What `room` held before does not reach the text.
    std::string Dump(Json& room, int indent = -1) const;
    // Reads a document into the shared object itself, so every holder sees the change; throws
    // RecordError as reading a record does.
    void Read(const Json& in) const;
    // The record as its own type, or null when it is of another type.
    template <typename T>
    std::shared_ptr<T> As() const {
        if (!ops_ || ops_->type != &kRecordTypeTag<T>) return nullptr;
        return std::static_pointer_cast<T>(record_);
    }
    bool SameRecord(const AnyRecord& o) const { return record_ == o.record_; }

private:
    std::shared_ptr<void> record_;
    const Ops* ops_ = nullptr;
};

}  // namespace engine
