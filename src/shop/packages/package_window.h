// The rotating window of a windowed offer: once activated it is open for its active hours, closed
// for its cooldown hours, and so on without end, counted from the first activation however long
// the player was away. It lives in the offer's record; the manager tells it the hours to use.
#pragma once
#include <cstdint>
#include <memory>

#include "engine/values/date_time.h"
#include "player/save/save_data_type.h"
#include "shop/packages/windowed_package_data.h"

namespace cb {

class PackageWindow {
public:
    PackageWindow(ESaveDataType kind, int32_t defaultActiveHours, int32_t defaultCooldownHours)
        : _kind(kind), _defaultActiveHours(defaultActiveHours), _defaultCooldownHours(defaultCooldownHours) {}

    WindowedPackageSaveData& Record() { return *_record; }
    const WindowedPackageSaveData& Record() const { return *_record; }
    const std::shared_ptr<WindowedPackageSaveData>& SharedRecord() const { return _record; }
    void Replace(std::shared_ptr<WindowedPackageSaveData> record) {
        if (record) _record = std::move(record);
    }

    int32_t DefaultActiveHours() const { return _defaultActiveHours; }
    int32_t DefaultCooldownHours() const { return _defaultCooldownHours; }
    // The server's unscaled clock, or the device's UTC time without it.
    static engine::DateTime Now();
    engine::DateTime Start() const;
    engine::DateTime End() const;

    // Sets the first window, or rolls past every window that has ended; true when it rolled, which
    // ends the window's current offer. A period of no length or less takes the default hours.
    bool Refresh(int32_t activeHours, int32_t cooldownHours);
    // [now, now + active hours], and the rotation counts as started.
    void Activate(int32_t activeHours);
    // Both ends of the window are inside it.
    bool IsOpen() const;
    engine::TimeSpan Remaining() const;
    void Save() const;

private:
    void SetWindow(engine::DateTime start, engine::DateTime end);

    ESaveDataType _kind;
    int32_t _defaultActiveHours;
    int32_t _defaultCooldownHours;
    std::shared_ptr<WindowedPackageSaveData> _record = std::make_shared<WindowedPackageSaveData>();
};

}  // namespace cb
