#include "driver/korean_particles.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/string_table.h"

namespace driver {
namespace {

// The content check's faults for one Korean text (the other languages repeat it, placeholders and all).
std::vector<std::string> FaultsFor(const std::string& korean) {
    engine::StringTable texts;
    std::vector<engine::ContentFault> readFaults;
    std::string file = "[sample]\n";
    for (std::string_view language : engine::kTextLanguages)
        file += std::string(language) + ": " + korean + "\n";
    texts.Parse(file, "sample.txt", readFaults);
    EXPECT_TRUE(readFaults.empty()) << korean;
    std::vector<std::string> faults;
    CheckKoreanParticles(texts, faults);
    return faults;
}

// A paired particle after a word the text writes itself is a fault that names the form the word
// takes; after a placeholder, or a word read either way, it is what the text must leave.
TEST(KoreanParticlesTest, APairedParticleIsAFaultOnlyWhereTheWordIsKnown) {
    struct Case {
        const char* text;
        const char* wanted;  // nullptr: no fault
    };
    const Case cases[] = {
        {"빈 슬롯에 로켓 타워을(를) 배치합니다", "\"를\""},
        {"빈 슬롯에 프리즘을(를) 배치합니다", "\"을\""},
        {"공격이 적을 <link=\"knockback\">넉백</link>이(가) 밀어냅니다", "\"이\""},
        {"<color=#4cd964>하이브쉽</color>을(를) 해금합니다", "\"을\""},
        {"숲(으)로 이동", "\"으로\""},
        {"보물(으)로 이동", "\"로\""},
        {"게일(으)로 이동", "\"로\""},
        {"드리프터(으)로 이동", "\"로\""},
        {"레벨 3을(를) 엽니다", "\"을\""},
        {"레벨 2을(를) 엽니다", "\"를\""},
        {"{0}을(를) 배치합니다", nullptr},
        {"{0}(으)로 이동", nullptr},
        {"<color=#4cd964>{0}</color>이(가) 시작부터 배치", nullptr},
        {"MK을(를) 해금합니다", nullptr},
        {"을(를) 고르세요", nullptr},
        {"로켓 타워를 배치합니다", nullptr},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> faults = FaultsFor(c.text);
        if (!c.wanted) {
            EXPECT_TRUE(faults.empty()) << c.text << ": " << (faults.empty() ? "" : faults.front());
            continue;
        }
        EXPECT_EQ(faults.size(), 1u) << c.text;
        if (faults.size() != 1) continue;
        EXPECT_NE(faults.front().find(std::string("takes ") + c.wanted), std::string::npos) << faults.front();
    }
}

}  // namespace
}  // namespace driver
