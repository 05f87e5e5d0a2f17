#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>

#include "core/events/event_manager.h"
#include "engine/device/outside_world.h"
#include "engine/log/log.h"
#include "engine/log/stack_trace.h"
#include "services/attribution/attribution_controller.h"
#include "services/crash/crash_report_exception_handler.h"
#include "services_fixture.h"

namespace cb {
namespace {

class OutsideManagersTest : public testing::ServicesTest {
protected:
    engine::DesktopAttribution& attribution() {
        return dynamic_cast<engine::DesktopAttribution&>(engine::OutsideWorld::Attribution());
    }
    template <class T>
    T* Start(int priority) {
        T* manager = root_->CreateManager<T>(priority, false);
        manager->InitializeAsync().Forget();
        Frames(1);
        return manager;
    }
};

TEST_F(OutsideManagersTest, AttributionTracksFromLaunchAndReportsAdvertsInOneShape) {
    auto* controller = Start<AttributionController>(361);
    EXPECT_TRUE(controller->IsInitialized());
    EXPECT_EQ(controller->AirBridgeAttributionInfo.at("attributedChannel").AsString(), "organic");
    EventManager::Dispatch(GameEventType::LoginSuccess);  // no server client: no user id
    EXPECT_EQ(attribution().UserId(), "");

    engine::AdInfo info{.adUnitIdentifier = "unit", .networkName = "Net", .networkPlacement = "slot"};
    controller->TrackAdImpression("reward", &info);
    controller->TrackAdClick(&info);
    controller->TrackAdClick(nullptr);
    const auto& lines = attribution().Record().Lines();
    ASSERT_GE(lines.size(), 2u);
    std::string impression = lines[lines.size() - 2], click = lines.back();
    EXPECT_EQ(impression.rfind("event airbridge.adImpression ", 0), 0u);
    EXPECT_NE(impression.find(R"("value":0.0,"currency":"USD")"), std::string::npos);
    EXPECT_EQ(click.substr(click.find(" semantic")), impression.substr(impression.find(" semantic")));

    StoreProductInfo product{"cb_gem_1", "Gems", "USD", 0.99};
    StoreOrderInfo order{"T-1"};
    controller->TrackIAPOrderComplete(&product, &order);
    EXPECT_NE(attribution().Record().Lines().back().find(R"(custom={"player_level":0})"), std::string::npos);
}

class CrashReportTest : public ::testing::Test {
protected:
    CrashReportTest() {
        engine::OutsideWorld::SetCrashReports(std::make_unique<engine::DesktopCrashReporter>());
    }
    ~CrashReportTest() override { engine::OutsideWorld::Reset(); }
    engine::DesktopCrashReporter& reports() {
        return dynamic_cast<engine::DesktopCrashReporter&>(engine::OutsideWorld::CrashReports());
    }
    CrashReportExceptionHandler handler;
};

TEST_F(CrashReportTest, ErrorsAreReportedAndWarningsAreNot) {
    handler.HandleLog("careful", "", ELogType::Warning);
    handler.HandleLog("note", "", ELogType::Log);
    EXPECT_TRUE(reports().Lines().empty());
    EXPECT_TRUE(reports().Keys().empty());
    handler.HandleLog("boom", "at Somewhere", ELogType::Error);
    auto keys = reports().Keys();
    EXPECT_EQ(keys.size(), 4u);
    EXPECT_EQ(keys.at("error_type"), "Error");
    ASSERT_EQ(reports().Lines().size(), 1u);
    EXPECT_EQ(reports().Lines()[0].rfind("log [ERROR] === DETAILED EXCEPTION REPORT ===\nMessage: boom\n", 0),
              0u);
}

// Logs an error, then gives the calls as they stand just after, the first of them this one's own.
[[gnu::noinline]] std::string LogAnError() {
    engine::Log::Error("lost the thread");
    return engine::CurrentStackTrace();
}

// A frame ends in its address: "file(function+offset) [0xaddress]".
std::uintptr_t AddressOf(std::string_view frame) {
    std::size_t open = frame.rfind("[0x");
    return open == std::string_view::npos ? 0 : std::stoull(std::string(frame.substr(open + 3)), nullptr, 16);
}

// The trace starts at the call that logged, in the function that logged, with no frame of the log's
// own or of its sinks before it.
TEST_F(CrashReportTest, AnErrorTheGameLogsIsReportedWithTheCallsThatLoggedIt) {
    std::string callsAfter = LogAnError();
    // The handler the game installed at start, when an earlier test started it, reports it too.
    ASSERT_FALSE(reports().Lines().empty());
    std::string line = reports().Lines().back();
    std::size_t trace = line.find("=== STACK TRACE ===\n");
    ASSERT_NE(trace, std::string::npos);
    EXPECT_NE(line.find("(+0x", trace), std::string::npos) << line;
    std::string_view calls =
        std::string_view(line).substr(trace + std::string_view("=== STACK TRACE ===\n").size());
    std::uintptr_t logged = AddressOf(calls.substr(0, calls.find('\n')));
    std::uintptr_t after = AddressOf(callsAfter.substr(0, callsAfter.find('\n')));
    EXPECT_GT(logged, reinterpret_cast<std::uintptr_t>(&LogAnError)) << line;
    EXPECT_LT(logged, after) << line;
}

TEST_F(CrashReportTest, AnExceptionWithoutAStackTraceIsRecordedWithThePlaceholder) {
    handler.HandleLog("bad", "  ", ELogType::Exception);
    ASSERT_EQ(reports().Lines().size(), 1u);
    std::string line = reports().Lines()[0];
    EXPECT_NE(line.find("=== STACK TRACE ===\n  \n"), std::string::npos);  // the report shows it as it was
    EXPECT_NE(line.find("\n(No stack trace available)"), std::string::npos);
    EXPECT_EQ(
        CrashReportExceptionHandler::BuildDetailedMessage("m", nullptr).find("(No stack trace available)") !=
            std::string::npos,
        true);
}

TEST_F(CrashReportTest, ACollectionFaultPointsAtTheFirstSuspect) {
    handler.HandleLog("Collection was modified; enumeration may not execute",
                      "PatrolManager.Tick ClearedStages", ELogType::Error);
    auto keys = reports().Keys();
    EXPECT_EQ(keys.at("collection_error"), "true");
    EXPECT_EQ(keys.at("suspected_location"), "PatrolManager");
    EXPECT_FALSE(keys.contains("suspected_collection"));
    EXPECT_FALSE(keys.contains("cleared_stages_count"));  // no player data
    std::runtime_error fatal("dying");
    handler.HandleUnhandledException(&fatal, true);
    EXPECT_EQ(reports().Keys().at("is_terminating"), "True");
}

// Says what it records on the standard error, where a process that ends can still be read.
class SpokenCrashReports : public engine::DesktopCrashReporter {
public:
    void RecordException(std::string_view message, std::string_view stackTrace) override {
        std::fprintf(stderr, "recorded %.*s\n%.*s\n", static_cast<int>(message.size()), message.data(),
                     static_cast<int>(stackTrace.size()), stackTrace.data());
    }
};

[[noreturn]] void Throw(const char* what) { throw std::runtime_error(what); }
void EndTheProgram() noexcept { Throw("escaped"); }

TEST(CrashReportDeathTest, AnExceptionNothingCaughtIsRecordedWithItsCallsAndStillNamedOnTheStandardError) {
    EXPECT_DEATH(
        {
            engine::OutsideWorld::SetCrashReports(std::make_unique<SpokenCrashReports>());
            CrashReportExceptionHandler::Initialize();
            EndTheProgram();
        },
        // The calls that led to the end, each a file and an offset in it, or a function.
        "recorded escaped\n[^\n]+\\(\\+0x[0-9a-f]+\\) \\[0x[0-9a-f]+\\]\n.*"
        "terminate called after throwing an instance of 'std::runtime_error'.*escaped");
}

// A report that fails as the program ends, by a throw or by ending the program again, still hands
// the end on: the standard error names the exception that ended it, where the end was silent or
// never came.
class FailingCrashReports : public engine::DesktopCrashReporter {
public:
    explicit FailingCrashReports(bool endsTheProgramAgain) : endsTheProgramAgain_(endsTheProgramAgain) {}
    void Log(std::string_view) override {
        if (endsTheProgramAgain_) EndTheProgram();
        throw std::runtime_error("the service failed");
    }

private:
    bool endsTheProgramAgain_;
};

TEST(CrashReportDeathTest, AReportThatFailsAsTheProgramEndsStillHandsTheEndOn) {
    for (bool endsTheProgramAgain : {false, true}) {
        EXPECT_DEATH(
            {
                engine::OutsideWorld::SetCrashReports(
                    std::make_unique<FailingCrashReports>(endsTheProgramAgain));
                CrashReportExceptionHandler::Initialize();
                EndTheProgram();
            },
            "terminate called after throwing an instance of 'std::runtime_error'.*escaped")
            << (endsTheProgramAgain ? "the report ends the program again" : "the report throws");
    }
}

// The end of a program in trouble: another handler made and gone beside the one installed at start,
// a second thread that ends the program while the first reports, an end as the program's static
// objects go. Each end is still reported, then named on the standard error.
class InterruptedCrashReports : public SpokenCrashReports {
public:
    void Log(std::string_view) override {
        static std::atomic<bool> ending{false};
        std::thread([] {
            ending = true;
            EndTheProgramElsewhere();
        }).detach();
        while (!ending) std::this_thread::yield();
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }

private:
    static void EndTheProgramElsewhere() noexcept { Throw("a second end"); }
};

bool s_endAsTheProgramExits = false;
// Runs after every static object of the program is gone, the last thing its exit does: in a program
// linked as one, as the game ships and the sanitized tests build; the game's shared library of the
// other tests goes after it.
__attribute__((destructor)) void EndAsTheProgramExits() {
    if (s_endAsTheProgramExits) EndTheProgram();
}

TEST(CrashReportDeathTest, TheEndOfAProgramInTroubleIsStillReportedAndNamed) {
    constexpr const char* kReportedAndNamed =
        "recorded escaped\n.*terminate called after throwing an instance of 'std::runtime_error'\n"
        "  what\\(\\):  escaped";
    EXPECT_DEATH(
        {
            engine::OutsideWorld::SetCrashReports(std::make_unique<SpokenCrashReports>());
            CrashReportExceptionHandler::Initialize();
            {
                CrashReportExceptionHandler another;
            }
            EndTheProgram();
        },
        kReportedAndNamed)
        << "another handler ended";
    EXPECT_DEATH(
        {
            engine::OutsideWorld::SetCrashReports(std::make_unique<InterruptedCrashReports>());
            CrashReportExceptionHandler::Initialize();
            EndTheProgram();
        },
        kReportedAndNamed)
        << "a second thread ended the program";
    EXPECT_DEATH(
        {
            engine::OutsideWorld::SetCrashReports(std::make_unique<SpokenCrashReports>());
            CrashReportExceptionHandler::Initialize();
            s_endAsTheProgramExits = true;
            std::exit(0);
        },
        kReportedAndNamed)
        << "the program ended as it exited";
}

}  // namespace
}  // namespace cb
