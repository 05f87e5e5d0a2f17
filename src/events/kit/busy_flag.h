// Raises a flag for as long as a step runs, so that a second call meanwhile finds the step busy;
// the flag comes down however the step ends, returned, thrown or cancelled.
#pragma once

namespace cb::event_kit {

class BusyFlag {
public:
    explicit BusyFlag(bool& flag) : flag_(flag) { flag_ = true; }
    ~BusyFlag() { flag_ = false; }
    BusyFlag(const BusyFlag&) = delete;
    BusyFlag& operator=(const BusyFlag&) = delete;

private:
    bool& flag_;
};

}  // namespace cb::event_kit
