// An assets folder made for one test, and a sink that keeps what the log says meanwhile.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "engine/log/log.h"
#include "support/scratch_folder.h"
#include "support/test_file.h"

// Gives a test a scratch folder to write files into, creating parent folders as needed, and a log
// sink that gathers error lines into a vector while the capture object lives.
class AssetFolder {
public:
    void Write(const std::string& relative, const std::string& text) const {
        std::filesystem::create_directories((Path() / relative).parent_path());
        cb::testing::WriteTestFile(Path() / relative, text);
    }
    const std::filesystem::path& Path() const { return folder_.Path(); }

private:
    cb::testing::ScratchFolder folder_{"assets"};
};

class LogCapture {
public:
    LogCapture() {
        // The sink holds this object's address, so the capture must stay where it was built until
        // its destructor removes the sink.
        id_ = engine::Log::AddSink([this](engine::LogLevel level, std::string_view line) {
            if (level == engine::LogLevel::Error) errors.emplace_back(line);
        });
    }
    ~LogCapture() { engine::Log::RemoveSink(id_); }
    std::vector<std::string> errors;

private:
    int id_ = 0;
};
