/*
 * Checks which addresses may be opened, how one reaches the program that opens it, how a mail
 * draft is encoded, and how the log file fares over two runs. The opening program is a setting
 * shared by the whole process, so the first test swaps in a script and sets the default again as
 * its last step. The script runs on its own, so its result is polled for in a file.
 */
#include "engine/device/address_opener.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <thread>

#include "engine/device/atomic_file.h"
#include "engine/device/file_log.h"
#include "engine/log/log.h"
#include "support/scratch_folder.h"
#include "support/test_file.h"

using engine::AddressOpener;

namespace {

// Waits for a file that another process writes.
std::optional<std::string> AwaitFile(const std::filesystem::path& file) {
    // 200 tries, 10 ms apart, give the writer about two seconds. An empty file counts as not
    // written yet, since the shell creates it before printf fills it.
    for (int i = 0; i < 200; ++i) {
        if (auto text = engine::ReadWholeFile(file); text && !text->empty()) return text;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return std::nullopt;
}

}  // namespace

TEST(AddressOpener, HandsTheAddressOverAsOneArgumentWithoutAShell) {
    cb::testing::ScratchFolder temp{"device"};
    auto recorder = temp / "recorder";
    auto record = temp / "record";
    // The script records its argument count, a bar and its first argument, so an address handed
    // over whole reads as "1|" and then the address.
    cb::testing::WriteTestFile(recorder,
                               "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > '" + record.string() + "'\n");
    chmod(recorder.c_str(), 0700);
    AddressOpener::SetProgram(recorder.string());

    // A shell would split this, expand $HOME and run the command after the semicolon.
    std::string address = "https://example.com/a?b=$HOME;touch${IFS}" + (temp / "pwned").string() + "&c='d'";
    ASSERT_TRUE(AddressOpener::Open(address));
    EXPECT_EQ(AwaitFile(record), "1|" + address);
    EXPECT_FALSE(std::filesystem::exists(temp / "pwned"));
    AddressOpener::SetProgram(std::string(AddressOpener::kDefaultProgram));
}

TEST(AddressOpener, OpensOnlyWebAndMailAddresses) {
    for (const char* good :
         {"https://example.com/store", "HTTP://127.0.0.1:8080/", "mailto:help@example.com"})
        EXPECT_TRUE(AddressOpener::IsAllowedAddress(good)) << good;
    for (const char* bad :
         {"file:///etc/passwd", "--help", "javascript:alert(1)", "https://a b", "", "ftp://x"})
        EXPECT_FALSE(AddressOpener::IsAllowedAddress(bad)) << bad;
    // Open makes the check itself, so a caller need not ask IsAllowedAddress first.
    EXPECT_FALSE(AddressOpener::Open("--version"));
}

TEST(AddressOpener, MailDraftsAreEncoded) {
    // Escaping goes byte by byte: 한 is three bytes in UTF-8, so it becomes %ED%95%9C. A bare & in
    // the subject would begin another field, hence %26.
    EXPECT_EQ(AddressOpener::MailDraft("help@example.com", "Inquiry & bug", "id: 42\n한"),
              "mailto:help@example.com?subject=Inquiry%20%26%20bug&body=id%3A%2042%0A%ED%95%9C");
}

TEST(FileLog, WritesLinesToItsFileAndKeepsThePreviousRun) {
    cb::testing::ScratchFolder temp{"device"};
    auto file = temp / "logs" / "coilbreak.log";
    {
        auto log = engine::FileLog::Open(file);
        ASSERT_TRUE(log);
        engine::Log::Info("first run {}", 1);
    }
    {
        // Opening the log again moves the first run's file to the .previous name. The end of each
        // block removes the sink, so the line logged after both must not reach the file.
        auto log = engine::FileLog::Open(file);
        engine::Log::Warn("second run");
    }
    engine::Log::Info("after the sink is gone");
    auto current = engine::ReadWholeFile(file).value_or("");
    auto previous = engine::ReadWholeFile(temp / "logs" / "coilbreak.log.previous").value_or("");
    EXPECT_NE(previous.find("info: first run 1"), std::string::npos) << previous;
    EXPECT_NE(current.find("warning: second run"), std::string::npos) << current;
    EXPECT_EQ(current.find("after the sink"), std::string::npos) << current;
    struct stat info{};
    stat(file.c_str(), &info);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}
