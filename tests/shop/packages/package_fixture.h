// The offer packages over the real wallet, profile and save service, with a server clock the tests
// move and the package tables handed over in place of the packed ones.
#pragma once
#include <algorithm>
#include <string>
#include <vector>

#include "player/player_fixture.h"

namespace cb::testing {

class PackageTest : public PlayerTest {
protected:
    PackageTest() {
        StartNewAccount();
        RunUntilDone(clock->WaitForSyncAsync());
        wallet->MarkServerDataApplied();
        SetClock(engine::DateTime::Make(2026, 3, 14, 12, 0, 0, engine::DateTimeKind::Utc));
    }
    void SetClock(engine::DateTime when) {
        now = when;
        clock->ApplyServerTime(now);
    }
    void Advance(double hours) { SetClock(now.AddHours(hours)); }
    template <class T>
    engine::Ref<T> Create(int priority) {
        return engine::Ref<T>(root->CreateManager<T>(priority, false));
    }
    template <class T>
    void Start(const engine::Ref<T>& manager) {
        RunUntilDone(manager->InitializeAsync());
    }
    // The keys of every record uploaded so far, in upload order, after what is queued now.
    std::vector<std::string> UploadedKinds() {
        Frames(120);
        RunUntilDone(saves->SaveImmediateAsync());
        std::vector<std::string> kinds;
        for (size_t batch = 0; batch < server->batches.size(); ++batch)
            for (const auto& [key, text] : server->Batch(batch)) kinds.push_back(key);
        return kinds;
    }
    // Where a record of the kind was first uploaded after `from` uploads; the end when never.
    static long FirstUpload(const std::vector<std::string>& kinds, const std::string& kind) {
        return std::find(kinds.begin(), kinds.end(), kind) - kinds.begin();
    }

    engine::DateTime now;
};

}  // namespace cb::testing
