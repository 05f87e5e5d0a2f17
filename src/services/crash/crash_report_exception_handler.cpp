#include "services/crash/crash_report_exception_handler.h"

#include <fmt/format.h>

#include <atomic>
#include <chrono>
#include <exception>
#include <memory>
#include <thread>

#include "core/managers/managers.h"
#include "engine/app/startup.h"
#include "engine/device/device_info.h"
#include "engine/device/outside_world.h"
#include "engine/log/fatal_signal.h"
#include "engine/log/log.h"
#include "engine/log/stack_trace.h"
#include "engine/values/composite_format.h"
#include "engine/values/date_time.h"
#include "player/profile/player_data_manager.h"

namespace cb {

namespace {

// Lives until the program ends, so that it never outlasts the log it listens to.
CrashReportExceptionHandler* s_instance = nullptr;
// What the program did on an exception nothing caught before the handler was installed.
std::terminate_handler s_previousTerminate = nullptr;
// The handlers alive: the end of the program goes back to the one before them with the last.
std::atomic<int> s_handlers{0};
// The thread that reports the end of the program, none until one does.
std::atomic<std::thread::id> s_reporter{};
// Long enough for the thread that reports the end to write its report and end the program itself.
constexpr auto kOtherReportWait = std::chrono::seconds(5);

const engine::StartupRegistration kInstall("crash reports",
                                           [] { CrashReportExceptionHandler::Initialize(); });

constexpr const char* kEngineLine = "Engine: Coilbreak engine 1.0";
constexpr const char* kPlatformName = "Linux";

std::string UtcNow(std::string_view pattern) {
    return engine::DateTime::SystemUtcNow().Format(pattern).value_or("");
}

bool IsBlank(std::string_view text) { return text.find_first_not_of(" \t\r\n") == std::string_view::npos; }

ELogType TypeOf(engine::LogLevel level) {
    switch (level) {
        case engine::LogLevel::Error:
            return ELogType::Error;
        case engine::LogLevel::Warning:
            return ELogType::Warning;
        default:
            return ELogType::Log;
    }
}

// The exception that is ending the program, with the calls that led to it. True once it is
// reported, or is no exception to report.
bool ReportEndingException(const std::string& trace) {
    try {
        if (std::exception_ptr current = std::current_exception()) std::rethrow_exception(current);
    } catch (const std::exception& error) {
        s_instance->HandleUnhandledException(&error, true, trace);
    } catch (...) {
    }
    return true;
}

// An exception that nothing caught ends the program here, before the stack is unwound, so the
// calls that led to the throw are still there to be read. It is reported once: a report that
// fails, or that ends the program again, hands the end straight on, where the end went silent or
// never came, and leaves it to the abort's own report. Another thread that ends the program
// meanwhile waits for the report, which its own end would cut off.
[[noreturn]] void ReportTermination() {
    std::thread::id reporter;
    if (s_instance && s_reporter.compare_exchange_strong(reporter, std::this_thread::get_id())) {
        bool reported = false;
        try {
            reported = ReportEndingException(engine::CurrentStackTrace(1));
        } catch (...) {
        }
        if (reported) engine::FatalSignalReport::MarkEndReported();
    } else if (reporter != std::thread::id() && reporter != std::this_thread::get_id()) {
        std::this_thread::sleep_for(kOtherReportWait);
    }
    if (s_previousTerminate) s_previousTerminate();
    std::abort();
}

}  // namespace

CrashReportExceptionHandler::LoggedErrorException::LoggedErrorException(const std::string& message,
                                                                        std::string_view stackTrace)
    : std::runtime_error(message),
      _stackTrace(IsBlank(stackTrace) ? kNoStackTrace : std::string(stackTrace)) {}

void CrashReportExceptionHandler::Initialize() {
    if (!s_instance) s_instance = new CrashReportExceptionHandler();
}

CrashReportExceptionHandler* CrashReportExceptionHandler::Instance() { return s_instance; }

CrashReportExceptionHandler::CrashReportExceptionHandler() {
    // An error is reported with the calls that logged it, from the one that did; other lines are
    // not reported at all.
    _logSink = engine::Log::AddSink([this](engine::LogLevel level, std::string_view line) {
        ELogType type = TypeOf(level);
        std::string trace;
        if (type == ELogType::Error) trace = engine::StackTraceFrom(engine::Log::WritingCall());
        HandleLog(line, trace, type);
    });
    // A fatal signal, a crash of the program's own in place of an exception, is reported too.
    engine::OutsideWorld::CrashReports().CatchFatalSignals();
    ++s_handlers;
    std::terminate_handler previous = std::set_terminate(ReportTermination);
    if (previous != ReportTermination) s_previousTerminate = previous;
}

CrashReportExceptionHandler::~CrashReportExceptionHandler() {
    engine::Log::RemoveSink(_logSink);
    // Another handler, such as the one installed at start, still reports the end.
    if (--s_handlers == 0) std::set_terminate(s_previousTerminate);
}

std::string CrashReportExceptionHandler::BuildDetailedMessage(std::string_view message,
                                                              const std::string* stackTrace) {
    std::string out;
    out += "=== DETAILED EXCEPTION REPORT ===\n";
    out += fmt::format("Message: {}\n", message);
    out += engine::Compose("Time: {0:yyyy-MM-dd HH:mm:ss.fff} UTC", engine::DateTime::SystemUtcNow()) + "\n";
    out += fmt::format("{}\n", kEngineLine);
    out += engine::Compose("Platform: {0}", kPlatformName) + "\n";
    out += "\n";
    out += "=== STACK TRACE ===\n";
    out += stackTrace ? *stackTrace : std::string(kNoStackTrace);
    out += "\n";
    return out;
}

void CrashReportExceptionHandler::HandleLog(std::string_view logString, std::string_view stackTrace,
                                            ELogType type) {
    if (type != ELogType::Error && type != ELogType::Exception) return;
    // Reporting an error must never raise another.
    try {
        std::string trace(stackTrace);
        std::string detailed = BuildDetailedMessage(logString, &trace);
        engine::CrashReporter& reports = engine::OutsideWorld::CrashReports();
        reports.SetCustomKey("error_type", type == ELogType::Error ? "Error" : "Exception");
        reports.SetCustomKey("timestamp", UtcNow("yyyy-MM-dd HH:mm:ss"));
        reports.SetCustomKey("device_model", engine::DeviceInfo::Current().model);
        reports.SetCustomKey("os_version", engine::DeviceInfo::Current().operatingSystem);
        if (logString.find(kCollectionFault) != std::string_view::npos) {
            reports.SetCustomKey("collection_error", "true");
            LogCollectionModificationContext(stackTrace);
        }
        if (type == ELogType::Exception) {
            LoggedErrorException error(detailed, stackTrace);
            reports.RecordException(error.what(), error.StackTrace());
        } else {
            reports.Log("[ERROR] " + detailed);
        }
    } catch (...) {
    }
}

void CrashReportExceptionHandler::LogCollectionModificationContext(std::string_view stackTrace) {
    try {
        engine::CrashReporter& reports = engine::OutsideWorld::CrashReports();
        if (stackTrace.find("PatrolManager") != std::string_view::npos)
            reports.SetCustomKey("suspected_location", "PatrolManager");
        else if (stackTrace.find("PatrolUI") != std::string_view::npos)
            reports.SetCustomKey("suspected_location", "PatrolUI");
        else if (stackTrace.find("ClearedStages") != std::string_view::npos)
            reports.SetCustomKey("suspected_collection", "ClearedStages");
        if (!Managers::Instance()) return;
        if (engine::Ref<PlayerDataManager> player = Managers::Find<PlayerDataManager>())
            reports.SetCustomKey("cleared_stages_count", std::to_string(player->ClearedStages().size()));
    } catch (...) {
    }
}

void CrashReportExceptionHandler::HandleUnhandledException(const std::exception* exception,
                                                           bool isTerminating, std::string_view stackTrace) {
    if (!exception) return;
    std::string trace(stackTrace);
    bool traced = !IsBlank(trace);
    std::string detailed = BuildDetailedMessage(exception->what(), traced ? &trace : nullptr);
    engine::CrashReporter& reports = engine::OutsideWorld::CrashReports();
    reports.SetCustomKey("is_terminating", isTerminating ? "True" : "False");
    reports.Log(detailed);
    reports.RecordException(exception->what(), traced ? trace : std::string(kNoStackTrace));
}

}  // namespace cb
