/*
 * Turns a listener's captured exception into a log line, rethrowing it because an exception_ptr
 * reveals its type only to a catch.
 */
#include "engine/signals/signal.h"

#include "engine/log/log.h"

namespace engine::detail {

void ReportListenerError(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        Log::Error("A listener failed: {}", e.what());
    } catch (...) {
        Log::Error("A listener failed with an exception that is not a std::exception");
    }
}

}  // namespace engine::detail
