// Korean particles chosen as a word is filled in before them.
#include "core/text/korean_particles.h"

#include <gtest/gtest.h>

namespace cb::testing {
namespace {

TEST(KoreanParticlesTest, EachPairTakesTheFormItsWordAsksFor) {
    const std::pair<const char*, const char*> cases[] = {
        {"로켓 타워이(가) 시작부터 전장에 배치", "로켓 타워가 시작부터 전장에 배치"},
        {"프리즘이(가) 카드를 가지고 시작", "프리즘이 카드를 가지고 시작"},
        {"레인저은(는) 서리봇을(를) 돕습니다", "레인저는 서리봇을 돕습니다"},
        {"숲(으)로 이동", "숲으로 이동"},
        {"게일(으)로 이동", "게일로 이동"},
        {"드리프터(으)로 이동", "드리프터로 이동"},
        {"1-10(으)로 이동", "1-10으로 이동"},
        {"1-2(으)로 이동", "1-2로 이동"},
        {"<color=#4cd964>하이브쉽</color>과(와) 함께", "<color=#4cd964>하이브쉽</color>과 함께"},
        // Unknown words keep both forms.
        {"{0}이(가) 배치", "{0}이(가) 배치"},
        {"MK을(를) 해금", "MK을(를) 해금"},
        {"을(를) 고르세요", "을(를) 고르세요"},
    };
    for (const auto& [text, chosen] : cases) EXPECT_EQ(ChooseKoreanParticles(text), chosen) << text;
}

}  // namespace
}  // namespace cb::testing
