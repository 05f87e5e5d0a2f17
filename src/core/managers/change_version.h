// A number that a service gives a new value whenever the data behind its answers changes, so that
// a reader may keep an answer worked out from that data and work it out again only when the number
// has moved. Values are unique in the process: a service made anew never repeats one that an
// earlier instance (or another service) had, so a kept answer cannot outlive the service it came
// from.
#pragma once
#include <cstdint>

namespace cb {

class ChangeVersion {
public:
    ChangeVersion() : _value(Next()) {}
    uint64_t Value() const { return _value; }
    // Call after every change of the data that the owner's answers read.
    void Bump() { _value = Next(); }
    // The last value any version of the process took: while it stands, no version has moved and
    // none has been made.
    static uint64_t Latest();

private:
    static uint64_t Next();
    uint64_t _value;
};

}  // namespace cb
