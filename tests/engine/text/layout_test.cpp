#include "engine/text/text_layout.h"

#include <gtest/gtest.h>

#include <span>

#include "engine/assets/assets.h"
#include "engine/assets/string_table.h"
#include "engine/text/font_library.h"
#include "engine/text/line_breaks.h"
#include "engine/text/whole_words.h"
#include "engine/values/utf8.h"
#include "text_fixture.h"

namespace engine {
namespace {

using testing::Fonts;
using testing::LineTexts;

TextSettings Box(float width, float height = 0) { return {.area = {0, 0, width, height}}; }

float WidthOf(std::string_view text, float size = 48) {
    TextSettings s{.size = size};
    return TextLayout::Build(Fonts(), text, s).lines.at(0).width;
}

std::u32string WithoutSpaces(std::u32string_view text) {
    std::u32string out;
    for (char32_t cp : text)
        if (!line_breaks::IsBreakingSpace(cp) && cp != '\n') out += cp;
    return out;
}

// A text laid out in `language` in a box as wide as `widthOf` and a little more, and its lines.
struct LineCase {
    const char* language;
    const char* text;
    const char* widthOf;
    std::vector<std::u32string> lines;
};

void ExpectLines(std::span<const LineCase> cases) {
    for (const LineCase& c : cases) {
        Fonts().SetLanguage(c.language);
        EXPECT_EQ(LineTexts(TextLayout::Build(Fonts(), c.text, Box(WidthOf(c.widthOf) + 1))), c.lines)
            << c.text;
    }
    Fonts().SetLanguage("en");
}

TEST(TextLayout, LatinWrapsAtSpacesAndSpacesHangAtTheLineEnd) {
    float width = WidthOf("one two");
    TextLayout layout = TextLayout::Build(Fonts(), "one two three", Box(width + 1));
    EXPECT_EQ(LineTexts(layout), (std::vector<std::u32string>{U"onetwo", U"three"}));
    EXPECT_NEAR(layout.lines[0].width, width, 0.01f);

    TextLayout unwrapped =
        TextLayout::Build(Fonts(), "one two three", {.area = {0, 0, width + 1, 0}, .wrap = false});
    EXPECT_EQ(unwrapped.lines.size(), 1u);
    EXPECT_FALSE(unwrapped.fits);
}

// Over many widths, mixed Latin, Korean, Japanese and Chinese text loses no character, keeps each
// line within the width, and starts no line with closing punctuation nor ends one with opening.
TEST(TextLayout, MixedScriptsWrapWithinTheWidthAndKeepPunctuationRules) {
    const char* samples[] = {
        "Twin Salvo「双発」は、ミサイルを1発追加します。敵（ヘビ）に当たると凍ります！",
        "暴風雪持續時間延長40%，蛇頭抵達碉堡即失敗。「冰凍」效果：減速。",
        "Hero damage +60% 영웅 피해량이 증가합니다. Blizzards 吹雪 last longer.",
    };
    for (const char* language : {"ja", "zh-TW", "en"}) {
        Fonts().SetLanguage(language);
        for (const char* sample : samples)
            for (float width = 150; width < 1200; width += 53) {
                TextLayout layout = TextLayout::Build(Fonts(), sample, Box(width));
                std::u32string joined;
                for (const std::u32string& line : LineTexts(layout)) {
                    ASSERT_FALSE(line.empty());
                    EXPECT_FALSE(line_breaks::IsClosingPunctuation(line.front()))
                        << sample << " at " << width;
                    EXPECT_FALSE(line_breaks::IsOpeningPunctuation(line.back())) << sample << " at " << width;
                    joined += line;
                }
                for (const TextLine& line : layout.lines) EXPECT_LE(line.width, width + 0.01f) << sample;
                EXPECT_EQ(joined, WithoutSpaces(DecodeUtf8(sample)));
            }
    }
    Fonts().SetLanguage("en");
}

TEST(TextLayout, KoreanWrapsAtSpacesLikeLatin) {
    const char* text = "뱀의 머리가 벙커에 닿으면 패배합니다";
    TextLayout layout = TextLayout::Build(Fonts(), text, Box(WidthOf("뱀의 머리가") + 1));
    EXPECT_EQ(LineTexts(layout),
              (std::vector<std::u32string>{U"뱀의머리가", U"벙커에", U"닿으면", U"패배합니다"}));
}

// A run of katakana is one loanword or name: Japanese breaks before or after it, beside kanji and
// kana, or after the ・ between two words of a name, but not inside it. A run wider than the
// line is still split, and a fitting label shrinks rather than split it.
TEST(TextLayout, JapaneseKeepsARunOfKatakanaWhole) {
    Fonts().SetLanguage("ja");
    struct Case {
        const char* text;
        const char* widthOf;  // the box is this wide and a little more
        std::vector<std::u32string> lines;
    };
    const Case cases[] = {
        {"巻き戻しコウモリ", "巻き戻しコウ", {U"巻き戻し", U"コウモリ"}},
        {"ベールコウモリの群れ", "ベールコウモリの", {U"ベールコウモリの", U"群れ"}},
        {"ジョン・スミス", "ジョン・スミ", {U"ジョン・", U"スミス"}},
        {"ティアー「ｶﾀｶﾅ」", "ティアー「ｶﾀ", {U"ティアー", U"「ｶﾀｶﾅ」"}},
        {"漢字かなの行", "漢字かな", {U"漢字かな", U"の行"}},
        {"スクラップドローン", "スクラップドロ", {U"スクラップド", U"ローン"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LineTexts(TextLayout::Build(Fonts(), c.text, Box(WidthOf(c.widthOf) + 1))), c.lines)
            << c.text;

    TextSettings tile{.size = 48, .area = {0, 0, WidthOf("ベールコウモ") + 1, 200}, .fit = true};
    TextLayout fitted = TextLayout::Build(Fonts(), "ベールコウモリ", tile);
    EXPECT_EQ(LineTexts(fitted), (std::vector<std::u32string>{U"ベールコウモリ"}));
    EXPECT_LT(fitted.size, 48);

    // Chinese still breaks between any two characters.
    Fonts().SetLanguage("zh-TW");
    EXPECT_EQ(LineTexts(TextLayout::Build(Fonts(), "暴風雪持續時間", Box(WidthOf("暴風雪持") + 1))),
              (std::vector<std::u32string>{U"暴風雪持", U"續時間"}));
    Fonts().SetLanguage("en");
}

// Japanese keeps a run of kanji whole, as a run of katakana ("ビームの命中間 / 隔-15%" parted the word
// to keep its number with it), and a stem, a number or hiragana with the hiragana after it
// ("引き継が / れる", "150%ま / で" parted a word's ending); Chinese, all ideographs, still breaks
// inside a word. In both, a number keeps the unit or counter after it, and a no-break space its
// neighbours.
TEST(TextLayout, JapaneseKeepsItsWordsWholeAndANumberItsUnit) {
    const LineCase cases[] = {
        {"ja", "ビームの命中間隔\u2060-15%", "ビームの命中間", {U"ビームの", U"命中間隔-15%"}},
        {"ja", "砲弾が直撃し、前方へ", "砲弾が直撃し、前", {U"砲弾が直撃し、", U"前方へ"}},
        {"ja", "敵に2秒間", "敵に2", {U"敵に", U"2秒間"}},
        {"ja", "節を先に", "節を先", {U"節を", U"先に"}},
        {"ja", "次の対象に引き継がれる", "次の対象に引き継が", {U"次の対象に", U"引き継がれる"}},
        {"ja", "対象に引き継ぐ", "対象に引き", {U"対象に", U"引き継ぐ"}},
        {"ja", "敵は与える", "敵は与え", {U"敵は", U"与える"}},
        // A polite prefix opens the word after it: "サポートへお / 問い合わせ" parted one.
        {"ja", "サポートへお問い合わせ", "サポートへお問", {U"サポートへ", U"お問い合わせ"}},
        // After a word of two kanji or more a hiragana is that verb's ending, and a word starts after
        // it: "弾が炸裂し範 / 囲" held 炸裂し範囲 as one word.
        {"ja", "弾が炸裂し範囲ダメージ", "弾が炸裂し範囲", {U"弾が炸裂し", U"範囲ダメージ"}},
        {"ja", "命中ごとに炸裂し周囲の敵に", "命中ごとに炸裂し周", {U"命中ごとに炸裂し", U"周囲の敵に"}},
        // A particle after a stem ends a phrase ("スロットがありま / せん。" split a word too wide).
        {"ja",
         "強化できるスロットがありません。",
         "強化できるスロットがあ",
         {U"強化できるスロットが", U"ありません。"}},
        {"ja", "強化ができる", "強化がで", {U"強化が", U"できる"}},
        // So does できる after a noun ("装備できま / せん" split a word too wide).
        {"ja", "ここには装備できません", "ここには装備で", {U"ここには装備", U"できません"}},
        {"ja", "ログインできる", "ログインで", {U"ログイン", U"できる"}},
        {"ja", "装備で敵を", "装備で", {U"装備で", U"敵を"}},
        {"ja", "スナイパーのかけら", "スナイパーのか", {U"スナイパーの", U"かけら"}},
        // A kanji word before a katakana word is one compound with it while the compound fits a line.
        {"ja", "敵に砲弾ダメージ", "敵に砲弾ダメ", {U"敵に", U"砲弾ダメージ"}},
        {"ja", "通常ミサイルダメージ", "通常ミサイルダメ", {U"通常", U"ミサイルダメージ"}},
        // Not a single kanji (the 間 of "while"), nor a counter after its number.
        {"ja", "未満の間ダメージ", "未満の間ダメ", {U"未満の間", U"ダメージ"}},
        {"ja", "6秒間ダメージ", "6秒間ダメ", {U"6秒間", U"ダメージ"}},
        {"ja", "ダメージが150%まで蓄積", "ダメージが150%ま", {U"ダメージが", U"150%まで蓄積"}},
        {"ja", "攻撃が速くなる。さらに", "攻撃が速くなる。さ", {U"攻撃が速くなる。", U"さらに"}},
        {"ja", "シェイドのダメージ\u00a0+5%", "シェイドのダメージ", {U"シェイドの", U"ダメージ+5%"}},
        {"ja",
         "攻撃が敵をノックバックさせる",
         "攻撃が敵をノックバック",
         {U"攻撃が敵を", U"ノックバックさせる"}},
        {"ja", "クールダウン-0.2秒(最大5秒)", "クールダウン-0.2", {U"クールダウン", U"-0.2秒(最大5秒)"}},
        {"zh-TW", "光束命中間隔-25%", "光束命中間", {U"光束命中間", U"隔-25%"}},
        {"zh-TW", "電弧多分裂1名敵人", "電弧多分裂1", {U"電弧多分裂", U"1名敵人"}},
        // A range of numbers reads as one quantity ("1〜 / 2個" parted it).
        {"ja", "オプションが1〜2個成長", "オプションが1〜", {U"オプションが", U"1〜2個成長"}},
        {"zh-TW", "升級1～2個", "升級1～", {U"升級", U"1～2個"}},
    };
    ExpectLines(cases);
    // A name written into a sentence stays whole in every language, kanji beside katakana too.
    EXPECT_EQ(line_breaks::AsOneWord("命中間隔"), "命\u2060中\u2060間\u2060隔");
}

// Chinese may break between any two characters but keeps the game's own words whole, the longest
// that starts at a letter ("碉 / 堡" parted the bunker); a word it does not list still breaks.
TEST(TextLayout, ChineseKeepsTheGamesOwnWordsWhole) {
    const LineCase cases[] = {
        {"zh-TW", "受到的傷害時碉堡受損", "受到的傷害時碉", {U"受到的傷害時", U"碉堡受損"}},
        {"zh-TW", "把攻擊力加倍", "把攻擊", {U"把", U"攻擊力", U"加倍"}},
        {"zh-TW", "每次攻擊敵人", "每次攻", {U"每次", U"攻擊", U"敵人"}},
        {"zh-TW", "受到的雷射光", "受到的雷", {U"受到的雷", U"射光"}},
    };
    Fonts().SetLanguage("zh-TW");
    Fonts().SetWholeWords(WholeWords("碉堡 攻擊  攻擊力 敵人 碉堡 傷害 人"));
    for (const LineCase& c : cases)
        EXPECT_EQ(LineTexts(TextLayout::Build(Fonts(), c.text, Box(WidthOf(c.widthOf) + 1))), c.lines)
            << c.text;
    // Whole words belong to their language.
    Fonts().SetLanguage("ja");
    EXPECT_TRUE(Fonts().Words().Empty());
    Fonts().SetLanguage("en");
}

// The shipped Chinese list keeps whole the words its texts run across a line's end, where a reader
// would not part them: the refining help read "鎖定的屬性會保 / 留".
TEST(TextLayout, ShippedChineseWordsStayWhole) {
    Assets assets(*Assets::FindRoot());
    StringTable texts;
    ASSERT_TRUE(texts.LoadFolder(assets, "text").empty());
    const std::string* words = texts.Find("line_whole_words", "zh-TW");
    ASSERT_NE(words, nullptr);
    Fonts().SetLanguage("zh-TW");
    Fonts().SetWholeWords(WholeWords(*words));
    EXPECT_EQ(
        LineTexts(TextLayout::Build(Fonts(), "鎖定的屬性會保留，每個", Box(WidthOf("鎖定的屬性會保") + 1))),
        (std::vector<std::u32string>{U"鎖定的屬性會", U"保留，每個"}));
    Fonts().SetLanguage("en");
}

// Between kanji and kana the breaker cannot tell a word; a word joiner keeps one whole, while the
// line may still break beside it.
TEST(TextLayout, AWordJoinerHoldsItsNeighboursOnOneLine) {
    Fonts().SetLanguage("ja");
    const char* joined = "虚無の吐\u2060き\u2060手";
    EXPECT_EQ(LineTexts(TextLayout::Build(Fonts(), joined, Box(WidthOf("虚無の吐き") + 1))),
              (std::vector<std::u32string>{U"虚無の", U"吐き手"}));
    EXPECT_EQ(LineTexts(TextLayout::Build(Fonts(), joined, Box(WidthOf("虚無の吐き手") + 1))),
              (std::vector<std::u32string>{U"虚無の吐き手"}));
    Fonts().SetLanguage("en");
}

// A name made one word keeps its letters on one line at every width and still parts from its
// neighbours; a name that breaks only at spaces comes back as it was.
TEST(TextLayout, ANameMadeOneWordStaysOnOneLine) {
    for (std::string_view name : {"Rocket Tower", "로켓 타워", "レンジャー"})
        EXPECT_EQ(line_breaks::AsOneWord(name), name);
    EXPECT_EQ(line_breaks::AsOneWord("ロケット塔"), "ロケット\u2060塔");
    Fonts().SetLanguage("zh-TW");
    const std::string sentence = "在空位部署" + line_breaks::AsOneWord("漂流者");
    for (float width = WidthOf("在空位"); width < WidthOf("在空位部署漂流者"); width += 8) {
        const std::vector<std::u32string> lines = LineTexts(TextLayout::Build(Fonts(), sentence, Box(width)));
        EXPECT_EQ(lines.back().substr(lines.back().size() - 3), U"漂流者") << width;
        for (size_t k = 0; k + 1 < lines.size(); ++k)
            EXPECT_EQ(lines[k].find(U'漂'), std::u32string::npos) << width;
    }
    Fonts().SetLanguage("en");
}

// Where Chinese or Japanese could break elsewhere, no paragraph's last line holds one character
// alone (closing punctuation aside), and no Korean one a word of two syllables alone, or of three
// ending the sentence: the line
// above gives its last piece to it. No line holds a signed number alone. Latin text keeps a short
// last word, and where the piece and the fragment together would not fit the line, or the line
// above has no earlier break, the greedy break stands.
TEST(TextLayout, NoParagraphEndsWithACharacterLeftAlone) {
    const LineCase cases[] = {
        {"zh-TW", "電弧多分裂1名敵人", "電弧多分裂1名敵", {U"電弧多分裂1名", U"敵人"}},
        // A signed number alone takes the word before it along: it counts that word.
        {"ja", "ハンマー回転+0.5秒", "ハンマー回転+0.5", {U"ハンマー", U"回転+0.5秒"}},
        {"en", "Bruiser damage +10%", "Bruiser damage", {U"Bruiser", U"damage+10%"}},
        {"ko", "브루저 피해 +10%", "브루저 피해", {U"브루저", U"피해+10%"}},
        {"zh-TW", "火箭塔傷害 -0.5s;", "火箭塔傷害", {U"火箭塔傷", U"害-0.5s;"}},
        {"zh-TW", "電弧多分裂敵人。", "電弧多分裂敵", {U"電弧多分裂", U"敵人。"}},
        {"zh-TW",
         "電弧多分裂敵人\n暴風雪持續時間",
         "電弧多分裂敵",
         {U"電弧多分裂", U"敵人", U"暴風雪持續", U"時間"}},
        {"en", "Hold on to it a", "Hold on to it", {U"Holdontoit", U"a"}},
        // A number keeps the word it counts or measures: "bounce 1 / time" parted one quantity.
        {"en", "Bullets bounce 1 time", "Bullets bounce 1", {U"Bulletsbounce", U"1time"}},
        {"en", "Slows for 15 s", "Slows for 15", {U"Slowsfor", U"15s"}},
        {"zh-TW", "子彈多貫穿 1 名敵人", "子彈多貫穿 1", {U"子彈多貫穿", U"1名敵人"}},
        // A percentage keeps the Chinese or Japanese word after it; in Korean and Latin the space
        // after it stays a break between two words.
        {"zh-TW", "濺射傷害 (30% 機率)", "濺射傷害 (30%", {U"濺射傷害", U"(30%機率)"}},
        {"zh-TW", "濺射傷害 (30％ 機率)", "濺射傷害 (30％", {U"濺射傷害", U"(30％機率)"}},
        {"ja", "炸裂する (30% 確率)", "炸裂する (30%", {U"炸裂する", U"(30%確率)"}},
        {"zh-TW", "爆炸 (% 機率)", "爆炸 (%", {U"爆炸(%", U"機率)"}},
        {"ko", "총알이 30% 확률로 폭발한다", "총알이 30%", {U"총알이30%", U"확률로", U"폭발한다"}},
        {"en", "Splash damage (30% chance)", "Splash damage (30%", {U"Splashdamage(30%", U"chance)"}},
        // Together wider than the line, they part at the space rather than split the word.
        {"en", "3 kills", "kills", {U"3", U"kills"}},
        {"en", "Kill 3 foes", "Kill 3", {U"Kill3", U"foes"}},
        {"ko", "6초 동안 피해를 받지 않음", "6초 동안 피해를 받지", {U"6초동안피해를", U"받지않음"}},
        {"ko", "피해를 받지 않음.", "피해를 받지", {U"피해를", U"받지않음."}},
        {"ko", "벙커가 피해를 받지 않는다", "벙커가 피해를 받지", {U"벙커가피해를받지", U"않는다"}},
        {"ko", "피해를받지 않음", "피해를받지", {U"피해를받지", U"않음"}},
        {"ko", "25% 피해의 측면탄 1발", "25% 피해의 측면탄", {U"25%피해의", U"측면탄1발"}},
        {"ko", "피해의 측면탄 120발", "피해의 측면탄", {U"피해의측면탄", U"120발"}},
        // A sentence's last word of three syllables alone is its auxiliary too ("접속해 / 주세요."
        // ended the unanswered server's message); one of four, or three with no mark after, stays.
        {"ko", "나중에 다시 접속해 주세요.", "나중에 다시 접속해", {U"나중에다시", U"접속해주세요."}},
        {"ko", "다시 시도해 주십시오.", "다시 시도해", {U"다시시도해", U"주십시오."}},
        // Two short words are no fragment: "줄 수" stays.
        {"ko", "적에게 피해를 줄 수", "적에게 피해를", {U"적에게피해를", U"줄수"}},
        // On a middle line too a signed number takes the word that it counts along, when the two fit,
        // also where the last line's number took the words after it ("最大体力 / +372、 / 被弾ごとに -6").
        {"ja",
         "バンカー最大体力 +372、被弾ごとに -6",
         "バンカー最大体力",
         {U"バンカー", U"最大体力+372、", U"被弾ごとに-6"}},
        {"ja",
         "バンカー最大体力 +372、被弾ごとに -6",
         "バンカー最大体力、",
         {U"バンカー", U"最大体力+372、", U"被弾ごとに-6"}},
        {"en",
         "Bruiser damage +10%, unstoppable",
         "Bruiser damage",
         {U"Bruiser", U"damage+10%,", U"unstoppable"}},
        // A paragraph's first line keeps its number when its last letter takes company: the line
        // above ends the paragraph before and has no break to give (this laid the lines out for ever).
        {"en", "Hit\n+2/&", "+2/", {U"Hit", U"+2", U"/&"}},
        {"ko", "\n+2/&", "+2/", {U"", U"+2", U"/&"}},
        {"ja", "コウモリ群", "コウモリ", {U"コウモリ", U"群"}},
        {"ja", "1コウモリ達", "1コウモリ", {U"1コウモリ", U"達"}},
        // A run wider than its line is split where it overflows; its end keeps a letter company.
        {"ja", "スチームパックス", "スチームパック", {U"スチームパッ", U"クス"}},
        {"ja",
         "スチームパックスチームパックス",
         "スチームパック",
         {U"スチームパック", U"スチームパッ", U"クス"}},
    };
    ExpectLines(cases);
}

TEST(TextLayout, KerningPullsPairsTogether) {
    float pair = WidthOf("AV"), apart = WidthOf("A") + WidthOf("V");
    EXPECT_LT(pair, apart - 2);
    EXPECT_GT(pair, apart - 12);
    float space = Fonts().Measure(FontLibrary::kLatin, U' ', false).advance * 48;
    EXPECT_NEAR(WidthOf("A V"), WidthOf("A") + space + WidthOf("V"), 0.01f);
}

// The kerning is the face's own, not a measure in whole pixels: pairs the face leaves alone keep
// exactly their glyphs' advances, and a kerned pair moves by its table's value, to the font unit.
TEST(TextLayout, KerningIsTheFacesOwnToTheFontUnit) {
    for (std::u32string_view pair : {U"HH", U"ll", U"oo", U"12", U"xx"})
        EXPECT_EQ(Fonts().Kerning(FontLibrary::kLatin, pair[0], pair[1]), 0.f) << uint32_t(pair[0]);
    float advance = Fonts().Measure(FontLibrary::kLatin, U'H', false).advance * 48;
    EXPECT_FLOAT_EQ(WidthOf("HHHH"), 4 * advance);
    // Quicksand Bold kerns "AV" by -92 and "To" by -120 of its 1000 units to the em.
    EXPECT_FLOAT_EQ(Fonts().Kerning(FontLibrary::kLatin, U'A', U'V'), -0.092f);
    EXPECT_FLOAT_EQ(Fonts().Kerning(FontLibrary::kLatin, U'T', U'o'), -0.120f);
}

TEST(TextLayout, AWordWiderThanTheLineIsSplitWithoutLosingLetters) {
    // Leading spaces are no place to break: the word starts on the first line.
    TextLayout indented = TextLayout::Build(Fonts(), "   Supercalifragilistic", Box(150));
    EXPECT_FALSE(LineTexts(indented).front().empty());

    TextLayout layout = TextLayout::Build(Fonts(), "Supercalifragilistic!", Box(150));
    ASSERT_GT(layout.lines.size(), 2u);
    std::u32string joined;
    for (const std::u32string& line : LineTexts(layout)) joined += line;
    EXPECT_EQ(joined, U"Supercalifragilistic!");
    EXPECT_NE(LineTexts(layout).back(), U"!");  // the mark travels with the letter before it
}

TEST(TextLayout, ForcedBreaksKeepEmptyLinesAndEvenSpacing) {
    TextLayout layout = TextLayout::Build(Fonts(), "a\n\nb\n", Box(500));
    ASSERT_EQ(layout.lines.size(), 4u);
    float step = layout.lines[0].baseline - layout.lines[1].baseline;
    EXPECT_GT(step, 48);
    EXPECT_NEAR(layout.lines[1].baseline - layout.lines[2].baseline, step, 0.01f);

    TextSettings doubled = Box(500);
    doubled.lineSpacing = 2;
    TextLayout spaced = TextLayout::Build(Fonts(), "a\nb", doubled);
    EXPECT_NEAR(spaced.lines[0].baseline - spaced.lines[1].baseline, 2 * step, 0.01f);
}

TEST(TextLayout, AlignsEachLineAndTheBlockInTheArea) {
    const Rect area{100, 200, 800, 400};
    struct Case {
        HorizontalAlign h;
        VerticalAlign v;
    };
    for (Case c : {Case{HorizontalAlign::Left, VerticalAlign::Top},
                   Case{HorizontalAlign::Center, VerticalAlign::Middle},
                   Case{HorizontalAlign::Right, VerticalAlign::Bottom}}) {
        TextLayout layout = TextLayout::Build(Fonts(), "Start\nGlass Dunes",
                                              {.area = area, .horizontal = c.h, .vertical = c.v});
        for (const TextLine& line : layout.lines) {
            float expected = c.h == HorizontalAlign::Left     ? area.Left()
                             : c.h == HorizontalAlign::Center ? area.Center().x - line.width / 2
                                                              : area.Right() - line.width;
            EXPECT_NEAR(line.left, expected, 0.01f);
        }
        float expectedTop = c.v == VerticalAlign::Top      ? area.Top()
                            : c.v == VerticalAlign::Middle ? area.Center().y + layout.bounds.h / 2
                                                           : area.Bottom() + layout.bounds.h;
        EXPECT_NEAR(layout.bounds.Top(), expectedTop, 0.01f);
    }
}

TEST(TextLayout, FittingShrinksUntilTheTextFitsWithWordsWhole) {
    // "Overcharge" is a bit wider than the card title's box at 64: it shrinks rather than split.
    float width = WidthOf("Overcharge", 64) * 0.9f;
    TextSettings title{
        .size = 64, .area = {0, 0, width, 100}, .horizontal = HorizontalAlign::Center, .fit = true};
    TextLayout layout = TextLayout::Build(Fonts(), "Overcharge", title);
    EXPECT_EQ(layout.lines.size(), 1u);
    EXPECT_TRUE(layout.fits);
    EXPECT_LT(layout.size, 64);
    EXPECT_GE(layout.size, 56);
    EXPECT_NEAR(layout.scale, layout.size / 64, 1e-6f);

    // Tag sizes shrink with the label.
    TextLayout tagged = TextLayout::Build(Fonts(), "<size=32>x</size>Overcharge", title);
    EXPECT_NEAR(tagged.glyphs[0].size, 32 * tagged.scale, 1e-4f);
}

TEST(TextLayout, FittingStopsAtTheMinimumAndTheEllipsisCutsTheRest) {
    std::string longText;
    for (int i = 0; i < 40; ++i) longText += "snake ";
    TextSettings settings{.size = 88, .area = {0, 0, 600, 200}, .fit = true, .minSize = 38};
    TextLayout overflowing = TextLayout::Build(Fonts(), longText, settings);
    EXPECT_EQ(overflowing.size, 38);
    EXPECT_FALSE(overflowing.fits);
    EXPECT_GT(overflowing.bounds.h, 200);

    settings.ellipsis = true;
    TextLayout cut = TextLayout::Build(Fonts(), longText, settings);
    EXPECT_EQ(cut.size, 38);
    EXPECT_TRUE(cut.fits);
    EXPECT_TRUE(cut.truncated);
    EXPECT_LE(cut.bounds.h, 200);
    EXPECT_EQ(cut.glyphs.back().codepoint, U'\u2026');

    // One line that is too wide is cut at its end.
    TextLayout name = TextLayout::Build(Fonts(), "AVeryLongPlayerName",
                                        {.area = {0, 0, 300, 0}, .wrap = false, .ellipsis = true});
    ASSERT_EQ(name.lines.size(), 1u);
    EXPECT_LE(name.lines[0].width, 300.01f);
    EXPECT_EQ(name.glyphs.back().codepoint, U'\u2026');

    // Lines cut above a whole one leave it as it was.
    TextLayout names = TextLayout::Build(Fonts(), "AVeryLongPlayerName\nshort\nAnotherLongPlayerName",
                                         {.area = {0, 0, 300, 0}, .wrap = false, .ellipsis = true});
    std::vector<std::u32string> lines = LineTexts(names);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1], U"short");
    for (size_t k : {0u, 2u}) {
        EXPECT_EQ(lines[k].back(), U'\u2026') << k;
        EXPECT_LE(names.lines[k].width, 300.01f) << k;
    }
    EXPECT_TRUE(lines[2].starts_with(U"Another"));
}

TEST(TextLayout, LinksAreFoundUnderAPointOnEveryLineTheyRunOver) {
    TextSettings settings = Box(WidthOf("Tap the big") + 1);
    TextLayout layout = TextLayout::Build(Fonts(), "Tap the <link=\"shop\">big shop</link> now", settings);
    ASSERT_TRUE(layout.HasLinks());
    ASSERT_EQ(layout.linkAreas.size(), 2u);  // "big" ends line one, "shop" starts line two
    for (const LinkArea& area : layout.linkAreas) {
        const std::string* id = layout.LinkAt(area.box.Center());
        ASSERT_NE(id, nullptr);
        EXPECT_EQ(*id, "shop");
    }
    const TextLine& first = layout.lines[0];
    EXPECT_EQ(layout.LinkAt({first.left + 5, first.baseline + 10}), nullptr);  // on "Tap"
    EXPECT_EQ(layout.LinkAt({-100, -100}), nullptr);

    // Across the space inside one line the link is one box.
    TextLayout oneLine = TextLayout::Build(Fonts(), "<link=k>Deep Frost</link>", Box(0));
    ASSERT_EQ(oneLine.linkAreas.size(), 1u);
    EXPECT_NEAR(oneLine.linkAreas[0].box.w, oneLine.lines[0].width, 0.01f);
}

TEST(TextLayout, MissingGlyphsAreBoxesAndEveryLanguageFindsKorean) {
    // Joiners and variation selectors take no room and show no box.
    TextLayout layout = TextLayout::Build(Fonts(), "a\U0001F40D\uFE0F\u200Db\xFF", Box(0));
    ASSERT_EQ(layout.glyphs.size(), 4u);
    EXPECT_EQ(layout.glyphs[1].face, FontLibrary::kMissingFace);
    EXPECT_GT(layout.glyphs[2].pen.x, layout.glyphs[1].pen.x + 20);  // the box takes room

    for (const char* language : {"en", "ko", "ja", "zh-TW", "fr"}) {
        Fonts().SetLanguage(language);
        EXPECT_NE(Fonts().FaceFor(U'한'), FontLibrary::kMissingFace) << language;
        EXPECT_EQ(Fonts().FaceFor(U'A'), FontLibrary::kLatin) << language;
    }
    Fonts().SetLanguage("ja");
    EXPECT_EQ(Fonts().FaceFor(U'漢'), FontLibrary::kJapanese);
    Fonts().SetLanguage("zh-TW");
    EXPECT_EQ(Fonts().FaceFor(U'漢'), FontLibrary::kChinese);
    Fonts().SetLanguage("en");
    EXPECT_EQ(Fonts().FaceFor(U'漢'), FontLibrary::kKorean);
}

// A no-break space keeps its room but is no glyph: the rasteriser has nothing to draw for it.
TEST(TextLayout, ANoBreakSpaceTakesItsRoomAndDrawsNothing) {
    TextLayout held = TextLayout::Build(Fonts(), "Damage\u00A0+3", Box(0));
    TextLayout plain = TextLayout::Build(Fonts(), "Damage +3", Box(0));
    ASSERT_EQ(held.glyphs.size(), plain.glyphs.size());
    EXPECT_NEAR(held.glyphs.back().pen.x, plain.glyphs.back().pen.x, 1);
}

TEST(TextLayout, SpritesTakeABoxOnTheLine) {
    TextLayout layout = TextLayout::Build(Fonts(), "<sprite name=Gem> 500", Box(0));
    ASSERT_EQ(layout.sprites.size(), 1u);
    const InlineSprite& gem = layout.sprites[0];
    EXPECT_EQ(gem.name, "Gem");
    EXPECT_NEAR(gem.box.w, gem.box.h, 1e-4f);
    EXPECT_GT(gem.box.h, 40);
    EXPECT_LT(gem.box.Bottom(), layout.lines[0].baseline);
    EXPECT_GT(layout.glyphs[0].pen.x, gem.box.Right());
}

TEST(TextLayout, TheSameInputGivesTheSameLayout) {
    const char* text = "<b>Hero</b> damage <color=#4cd964>+60%</color>\n영웅 피해량 증가 吹雪「冰凍」";
    TextSettings settings{.size = 64, .area = {0, 0, 500, 300}, .fit = true};
    TextLayout first = TextLayout::Build(Fonts(), text, settings);
    TextLayout::Build(Fonts(), "warm the caches with something else 다른", settings);
    TextLayout second = TextLayout::Build(Fonts(), text, settings);
    ASSERT_EQ(first.glyphs.size(), second.glyphs.size());
    for (size_t i = 0; i < first.glyphs.size(); ++i) {
        EXPECT_EQ(first.glyphs[i].pen, second.glyphs[i].pen);
        EXPECT_EQ(first.glyphs[i].face, second.glyphs[i].face);
    }
    EXPECT_EQ(first.bounds, second.bounds);
    EXPECT_EQ(first.characterCount, second.characterCount);
}

// A label lays its texts out again in the layout it has: nothing of the text before may stay.
TEST(TextLayout, ALayoutBuiltAgainInPlaceIsTheLayoutBuiltAnew) {
    struct Case {
        const char* text;
        TextSettings settings;
    };
    std::string longText;
    for (int i = 0; i < 12; ++i) longText += "snake ";
    const Case cases[] = {
        {"Tap the <link=\"shop\">big shop</link> <sprite name=Gem> <color=#4cd964>+60%</color>\n영웅 피해량",
         {.size = 64, .area = {0, 0, 500, 300}, .fit = true}},
        {"12.3K", {.size = 48}},
        {longText.c_str(), {.size = 48, .area = {0, 0, 300, 120}, .ellipsis = true}},
        {"<b>Bob</b>", {.size = 48, .rich = false}},
        {"", {.size = 48}},
        {"a\n\nb\n", {.size = 48, .area = {0, 0, 500, 0}}},
    };
    TextLayout reused;
    for (int round = 0; round < 2; ++round)
        for (const Case& c : cases) {
            SCOPED_TRACE(c.text);
            reused.Rebuild(Fonts(), c.text, c.settings);
            const TextLayout fresh = TextLayout::Build(Fonts(), c.text, c.settings);
            EXPECT_EQ(LineTexts(reused), LineTexts(fresh));
            ASSERT_EQ(reused.glyphs.size(), fresh.glyphs.size());
            for (size_t i = 0; i < fresh.glyphs.size(); ++i) {
                const PlacedGlyph &a = reused.glyphs[i], &b = fresh.glyphs[i];
                EXPECT_EQ(a.pen, b.pen);
                EXPECT_EQ(a.size, b.size);
                EXPECT_EQ(a.face, b.face);
                EXPECT_EQ(a.bold, b.bold);
                EXPECT_EQ(reused.text.styles[a.style], fresh.text.styles[b.style]);
                EXPECT_EQ(a.character, b.character);
            }
            ASSERT_EQ(reused.lines.size(), fresh.lines.size());
            for (size_t k = 0; k < fresh.lines.size(); ++k)
                EXPECT_EQ(reused.lines[k].Box(), fresh.lines[k].Box());
            ASSERT_EQ(reused.sprites.size(), fresh.sprites.size());
            for (size_t k = 0; k < fresh.sprites.size(); ++k) {
                EXPECT_EQ(reused.sprites[k].name, fresh.sprites[k].name);
                EXPECT_EQ(reused.sprites[k].box, fresh.sprites[k].box);
            }
            ASSERT_EQ(reused.linkAreas.size(), fresh.linkAreas.size());
            for (size_t k = 0; k < fresh.linkAreas.size(); ++k)
                EXPECT_EQ(reused.linkAreas[k].box, fresh.linkAreas[k].box);
            EXPECT_EQ(reused.text.links, fresh.text.links);
            EXPECT_EQ(reused.text.styles.size(), fresh.text.styles.size());
            EXPECT_EQ(reused.bounds, fresh.bounds);
            EXPECT_EQ(reused.size, fresh.size);
            EXPECT_EQ(reused.fits, fresh.fits);
            EXPECT_EQ(reused.truncated, fresh.truncated);
            EXPECT_EQ(reused.characterCount, fresh.characterCount);
            EXPECT_EQ(TextLayout::Measure(Fonts(), c.text, c.settings), fresh.bounds);
            // Measuring another text arranges it in the room this thread keeps for arranging: the
            // layout laid out before holds all it needs of its own.
            const std::vector<std::u32string> before = LineTexts(reused);
            TextLayout::Measure(Fonts(), longText, {.size = 30, .area = {0, 0, 200, 0}, .ellipsis = true});
            EXPECT_EQ(LineTexts(reused), before);
            EXPECT_EQ(reused.bounds, fresh.bounds);
        }
}

TEST(TextLayout, LiteralTextIsLaidOutAsTyped) {
    TextSettings literal = Box(0);
    literal.rich = false;
    TextLayout layout = TextLayout::Build(Fonts(), "<b>Bob</b>", literal);
    EXPECT_EQ(LineTexts(layout), (std::vector<std::u32string>{U"<b>Bob</b>"}));
    EXPECT_FALSE(layout.glyphs[3].bold);
}

}  // namespace
}  // namespace engine
