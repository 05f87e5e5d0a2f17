/*
 * Builds the reader table on first use, so static registrations find it ready.
 */
#include "server/reply_records.h"

namespace cb {

std::map<std::string, ReplyRecordReader, std::less<>>& ReplyRecordReaders() {
    static std::map<std::string, ReplyRecordReader, std::less<>> readers;
    return readers;
}

}  // namespace cb
