// What each live event registers of one kind with the hub or the lobby's button, one entry an
// event kind, filled by static initialisers and so built on first use.
#pragma once
#include <map>
#include <utility>

#include "events/schedule/event_type.h"

namespace cb {

template <class Entry>
class ByEventKind {
public:
    // A later entry of the same kind replaces the earlier.
    static void Add(Entry entry) {
        const EEventType type = entry.type;
        Entries().insert_or_assign(type, std::move(entry));
    }
    static const Entry* Of(EEventType type) {
        auto found = Entries().find(type);
        return found == Entries().end() ? nullptr : &found->second;
    }
    // In the order of the kinds.
    static const std::map<EEventType, Entry>& All() { return Entries(); }

private:
    static std::map<EEventType, Entry>& Entries() {
        static std::map<EEventType, Entry> entries;
        return entries;
    }
};

}  // namespace cb
