/*
 * Holds the crew's texts as constant arrays, one row per language, and hands them out as spans, so
 * nothing is copied and the views stay valid for the whole run. CrewTextIn picks a row from such a
 * span by exact language code.
 */
#include "localserver/families/crew_texts.h"

namespace cb::local {
namespace {

constexpr CrewText kWelcomeMail[] = {
    {"en", "Welcome, commander", "A little something to reinforce the bunker."},
    {"ko", "환영합니다, 사령관님", "벙커를 보강할 작은 선물입니다."},
    {"ja", "ようこそ、司令官", "バンカーの補強に、ささやかな贈り物です。"},
    {"zh-TW", "歡迎，指揮官", "一點小禮物，用來加固碉堡。"},
};

constexpr CrewText kGiftMail[] = {
    {"en", "A gift from the crew", "Thanks for holding the line."},
    {"ko", "사령부의 선물", "전선을 지켜 주셔서 감사합니다."},
    {"ja", "司令部からの贈り物", "前線を守ってくれてありがとう。"},
    {"zh-TW", "指揮部的禮物", "感謝你守住防線。"},
};

constexpr CrewText kStandingNotice[] = {
    {"en", "Welcome to Coilbreak", "Hold the bunker, pick your cards, break the coils."},
    {"ko", "Coilbreak에 오신 것을 환영합니다", "벙커를 지키고, 카드를 고르고, 똬리를 끊어내세요."},
    {"ja", "Coilbreakへようこそ", "バンカーを守り、カードを選び、とぐろを断ち切ろう。"},
    {"zh-TW", "歡迎來到 Coilbreak", "守住碉堡，挑選卡牌，斬斷蛇陣。"},
};

}  // namespace

std::span<const CrewText> WelcomeMailTexts() { return kWelcomeMail; }
std::span<const CrewText> StandingNoticeTexts() { return kStandingNotice; }
std::span<const CrewText> GiftMailTexts() { return kGiftMail; }

const CrewText& CrewTextIn(std::span<const CrewText> texts, std::string_view language) {
    for (const CrewText& text : texts)
        if (text.language == language) return text;
    // The fallback is whichever row comes first, so English must stay at the top of each array.
    // The span must not be empty.
    return texts.front();
}

}  // namespace cb::local
