// Forwards every error the game logs, and an exception that ends the program, to the
// crash-reporting service with a detailed report and a few diagnostic keys, and has the service
// report a fatal signal, the program's own crash. Installed once at start and kept for the whole
// run, across scene changes; no manager.
#pragma once
#include <stdexcept>
#include <string>
#include <string_view>

namespace cb {

enum class ELogType { Error, Assert, Warning, Log, Exception };

class CrashReportExceptionHandler {
public:
    static constexpr const char* kNoStackTrace = "(No stack trace available)";
    static constexpr const char* kCollectionFault = "Collection was modified";

    // An error from the log, so that the service can record it as a non-fatal exception.
    class LoggedErrorException : public std::runtime_error {
    public:
        LoggedErrorException(const std::string& message, std::string_view stackTrace);
        const std::string& StackTrace() const { return _stackTrace; }

    private:
        std::string _stackTrace;
    };

    static void Initialize();
    static CrashReportExceptionHandler* Instance();

    void HandleLog(std::string_view logString, std::string_view stackTrace, ELogType type);
    // An exception that escaped to the top: what, where (the calls that led to it, when known),
    // and whether the program is ending.
    void HandleUnhandledException(const std::exception* exception, bool isTerminating,
                                  std::string_view stackTrace = {});
    // A null stack trace prints the placeholder; an empty one prints as it is.
    static std::string BuildDetailedMessage(std::string_view message, const std::string* stackTrace);
    void LogCollectionModificationContext(std::string_view stackTrace);

    // Subscribes to the log and to the end of the program; the first goes with the handler, the
    // second with the last handler alive. The end of the program is reported, then handed on to
    // the handler that was there before, which names the exception on the standard error and
    // aborts.
    CrashReportExceptionHandler();
    ~CrashReportExceptionHandler();
    CrashReportExceptionHandler(const CrashReportExceptionHandler&) = delete;
    CrashReportExceptionHandler& operator=(const CrashReportExceptionHandler&) = delete;

private:
    int _logSink = 0;
};

}  // namespace cb
