// For a test's scope, a table's path leads nowhere, as if its file were missing, and the resource
// service forgets what it had read; Restore, or the end of the scope, leads it back to its own file
// and makes the service read that again.
#pragma once
#include <string>
#include <utility>

#include "core/assets/resource_manager.h"
#include "core/managers/managers.h"

namespace cb::testing {

class MissingTable {
public:
    MissingTable(std::string gamePath, const std::string& nowhere)
        : _gamePath(std::move(gamePath)), _assets(ResourceManager::ResolvePath(_gamePath)) {
        ResourceManager::RegisterAlias(_gamePath, nowhere);
        ForgetWhatWasRead();
    }
    ~MissingTable() { Restore(); }
    MissingTable(const MissingTable&) = delete;
    MissingTable& operator=(const MissingTable&) = delete;

    void Restore() {
        if (_restored) return;
        _restored = true;
        ResourceManager::RegisterAlias(_gamePath, _assets);
        ForgetWhatWasRead();
    }

private:
    static void ForgetWhatWasRead() {
        if (auto resources = Managers::Find<ResourceManager>()) resources->ClearCache();
    }

    std::string _gamePath;
    std::string _assets;
    bool _restored = false;
};

}  // namespace cb::testing
