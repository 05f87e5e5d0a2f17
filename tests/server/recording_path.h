// A path of the local server that records what it was sent, for the endpoint families' tests.
#pragma once
#include <mutex>
#include <optional>
#include <string>

#include "localserver/local_endpoints.h"

namespace cb::testing {

// A path of the local server that keeps the last body it was sent and answers `data`.
class RecordingPath {
public:
    RecordingPath(std::string path, engine::Json data = engine::Json::MakeObject()) : path_(path) {
        if (const local::Endpoint* existing = local::LocalEndpoints::Find(path)) original_ = *existing;
        local::LocalEndpoints::Register(
            {path, local::Access::Account, [this, data](local::EndpointContext& c) {
                 std::lock_guard lock(mutex_);
                 body_ = c.body;
                 if (body_.IsObject()) body_.AsObject().Erase("deviceUniqId");
                 ++count_;
                 return local::EndpointResult::Data(data);
             }});
    }
    ~RecordingPath() {
        if (original_) local::LocalEndpoints::Register(*original_);
    }
    engine::Json Body() {
        std::lock_guard lock(mutex_);
        return body_;
    }
    int Count() {
        std::lock_guard lock(mutex_);
        return count_;
    }

private:
    std::string path_;
    std::optional<local::Endpoint> original_;
    std::mutex mutex_;
    engine::Json body_;
    int count_ = 0;
};

}  // namespace cb::testing
