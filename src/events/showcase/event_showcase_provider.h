// An event that introduces its season in the lobby: the showcase popup opens once per season for
// each event that is running, at the route the event names.
#pragma once
#include <cstdint>

namespace cb {

enum class EAcquisitionRouteType : int32_t;

class IEventShowcaseProvider {
public:
    virtual ~IEventShowcaseProvider() = default;
    virtual bool IsEventActive() const = 0;
    // Whether the lobby may show this season's showcase now: while the event runs, unless the event
    // also waits for the player (a stage to clear first).
    virtual bool IsShowcaseOffered() const { return IsEventActive(); }
    virtual bool HasSeenShowcaseForCurrentSeason() const = 0;
    virtual EAcquisitionRouteType ShowcaseRouteType() const = 0;
    // Records in the event's saved state that this season's showcase was closed.
    virtual void MarkShowcaseSeen() = 0;
};

}  // namespace cb
