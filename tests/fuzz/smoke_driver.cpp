// A fuzz target's smoke run in ./test: the target's own entry over a few thousand inputs put
// together from one seed, of its dictionary's words (a file named *.dict), JSON's marks and stray
// bytes, without the fuzzer's engine. Any other file named is an input played first, a finding of
// the fuzzer's among them. A target that fails on an input ends the run as it would end the
// fuzzer's. The long runs with coverage are tools/fuzz.sh's.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace {

constexpr uint64_t kSeed = 20270104;
constexpr int kInputs = 3000;
constexpr int kMostTokens = 24;
// A slow target stops early: the smoke run is a moment of ./test.
constexpr auto kMostTime = std::chrono::seconds(20);

// One dictionary entry, "text" with \xNN, \\ and \" as the fuzzer's own dictionaries write them.
std::string Unquoted(const std::string& line) {
    std::string word;
    for (size_t i = line.find('"') + 1; i < line.size() && line[i] != '"'; ++i) {
        if (line[i] != '\\' || i + 1 >= line.size()) {
            word += line[i];
        } else if (line[i + 1] == 'x' && i + 3 < line.size()) {
            word += static_cast<char>(std::stoi(line.substr(i + 2, 2), nullptr, 16));
            i += 3;
        } else {
            word += line[++i];
        }
    }
    return word;
}

void Play(const std::string& input) {
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(input.data()), input.size());
}

}  // namespace

int main(int argc, char** argv) {
    if (LLVMFuzzerInitialize) LLVMFuzzerInitialize(&argc, &argv);
    std::vector<std::string> words = {"{",     "}",    "[",    "]",     ":",
                                      ",",     "\"",   "\n",   "0",     "-1",
                                      "1e309", "null", "true", "\"a\"", "9223372036854775807"};
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        std::ifstream file(name, std::ios::binary);
        if (!name.ends_with(".dict")) {
            Play(std::string(std::istreambuf_iterator<char>(file), {}));
            continue;
        }
        for (std::string line; std::getline(file, line);)
            if (!line.empty() && line[0] == '"') words.push_back(Unquoted(line));
    }
    std::mt19937_64 random(kSeed);
    const auto start = std::chrono::steady_clock::now();
    int run = 0;
    for (; run < kInputs && std::chrono::steady_clock::now() - start < kMostTime; ++run) {
        std::string input;
        // The targets read their choices from the first bytes.
        for (int i = 0; i < 2; ++i) input += static_cast<char>(random() & 0xff);
        const int tokens = 1 + static_cast<int>(random() % kMostTokens);
        for (int i = 0; i < tokens; ++i)
            input += random() % 8 == 0 ? std::string(1, static_cast<char>(random() & 0xff))
                                       : words[random() % words.size()];
        Play(input);
    }
    std::printf("%d inputs\n", run);
    return 0;
}
