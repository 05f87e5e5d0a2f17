// An assets folder made for one test, and a sink that keeps what the log says meanwhile.
#pragma once
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "engine/log/log.h"
#include "support/test_file.h"

class AssetFolder {
public:
    AssetFolder() {
        std::random_device random;
        path_ = std::filesystem::temp_directory_path() / ("cb-assets-" + std::to_string(random()));
        std::filesystem::create_directories(path_);
    }
    ~AssetFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    void Write(const std::string& relative, const std::string& text) const {
        std::filesystem::create_directories((path_ / relative).parent_path());
        cb::testing::WriteTestFile(path_ / relative, text);
    }
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

class LogCapture {
public:
    LogCapture() {
        id_ = engine::Log::AddSink([this](engine::LogLevel level, std::string_view line) {
            if (level == engine::LogLevel::Error) errors.emplace_back(line);
        });
    }
    ~LogCapture() { engine::Log::RemoveSink(id_); }
    std::vector<std::string> errors;

private:
    int id_ = 0;
};
