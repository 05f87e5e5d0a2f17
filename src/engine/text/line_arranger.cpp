#include "engine/text/line_arranger.h"

#include <algorithm>

#include "engine/text/font_library.h"
#include "engine/text/line_breaks.h"

namespace engine {
namespace {

constexpr char32_t kEllipsis = 0x2026;
constexpr char32_t kFullWidthPercent = 0xFF05;
// Measurements in floats: this much overhang still counts as fitting.
constexpr float kTolerance = 0.01f;
// A Korean word of this many syllables or fewer, alone on a paragraph's last line ("받지 / 않음"),
// reads as a fragment: it is mostly an ending or an auxiliary that belongs to the word before it,
// or a count ("측면탄 / 1발"), whose digits it may lead with, up to this many letters in all.
constexpr int kShortKoreanWord = 2;
constexpr int kShortKoreanCount = 3;
// A sentence's last word of this many syllables, its closing mark after it, is as much a fragment
// alone: mostly the auxiliary of a request ("접속해 / 주세요.").
constexpr int kShortKoreanSentenceEnd = 3;

using Items = std::vector<ArrangedItem>;

float ItemsWidth(std::span<const ArrangedItem> items) {
    float width = 0;
    for (size_t i = 0; i < items.size(); ++i) width += (i ? items[i].kern : 0) + items[i].advance;
    return width;
}

void TrimTrailingSpaces(const Items& items, ArrangedLine& line) {
    while (line.count > 0 && items[line.first + line.count - 1].space) --line.count;
}

// The items from `first` to `end` as a line, its trailing spaces hanging outside it.
ArrangedLine LineBetween(const Arrangement& arranged, size_t first, size_t end) {
    ArrangedLine line{.first = first, .count = end - first};
    TrimTrailingSpaces(arranged.items, line);
    line.width = ItemsWidth(arranged.ItemsOf(line));
    return line;
}

}  // namespace

LineArranger::LineArranger(FontLibrary& fonts, const RichText& text, const TextSettings& settings)
    : fonts_(fonts),
      text_(text),
      settings_(settings),
      metrics_(fonts.LineMetrics()),
      breaking_(line_breaks::BreakingOf(fonts.Language())) {}

void LineArranger::Arrange(float size, Arrangement& result) {
    scale_ = size / settings_.size;
    Measure(result.items);
    result.brokeWord = false;
    result.truncated = false;
    BreakLines(result);
    for (ArrangedLine& line : result.lines) SetLineMetrics(result, line, size);
    Evaluate(result);
}

float LineArranger::EmOf(const TextStyle& style) const {
    return (style.size > 0 ? style.size : settings_.size) * style.percent * scale_;
}

ArrangedItem LineArranger::MeasureCodepoint(char32_t cp, int style, int character) {
    const TextStyle& s = text_.styles[style];
    ArrangedItem item{.codepoint = cp, .style = style, .character = character, .bold = s.bold, .em = EmOf(s)};
    item.space = line_breaks::IsBreakingSpace(cp);
    if (line_breaks::IsInvisible(cp)) {
        item.invisible = true;
        return item;
    }
    char32_t drawn = cp == '\t' ? U' ' : cp;
    item.face = fonts_.FaceFor(drawn);
    item.advance = fonts_.Measure(item.face, drawn, item.bold).advance * item.em;
    return item;
}

void LineArranger::Measure(Items& items) {
    items.clear();
    items.reserve(text_.elements.size());
    int character = 0;
    for (const TextElement& e : text_.elements) {
        if (e.codepoint == '\n') {
            items.push_back({.codepoint = '\n', .style = e.style, .character = character, .newline = true});
            continue;
        }
        if (e.sprite >= 0) {
            ArrangedItem item{
                .codepoint = e.codepoint, .style = e.style, .sprite = e.sprite, .character = character};
            item.em = EmOf(text_.styles[e.style]);
            item.advance = (kInlineSpriteEms + kInlineSpriteGap) * item.em;
            items.push_back(item);
        } else {
            items.push_back(MeasureCodepoint(e.codepoint, e.style, character));
        }
        ++character;
        AddKerning(items);
    }
    HoldWholeWords(items);
}

// Each of the language's whole words that the text spells, the longest that starts at a letter,
// holds its letters on one line.
void LineArranger::HoldWholeWords(Items& items) const {
    const WholeWords& words = fonts_.Words();
    if (words.Empty()) return;
    auto spells = [&](size_t at, std::u32string_view word) {
        if (at + word.size() > items.size()) return false;
        for (size_t k = 0; k < word.size(); ++k)
            if (items[at + k].sprite >= 0 || items[at + k].codepoint != word[k]) return false;
        return true;
    };
    for (size_t at = 0; at < items.size(); ++at) {
        if (items[at].sprite >= 0) continue;
        for (const std::u32string& word : words.StartingWith(items[at].codepoint)) {
            if (!spells(at, word)) continue;
            for (size_t k = 1; k < word.size(); ++k) items[at + k].held = true;
            break;
        }
    }
}

void LineArranger::AddKerning(Items& items) {
    if (items.size() < 2) return;
    ArrangedItem& cur = items.back();
    const ArrangedItem& prev = items[items.size() - 2];
    if (cur.sprite >= 0 || prev.sprite >= 0 || prev.newline || cur.invisible || prev.invisible ||
        prev.face != cur.face || prev.bold != cur.bold || prev.em != cur.em)
        return;
    cur.kern = fonts_.Kerning(cur.face, prev.codepoint, cur.codepoint) * cur.em;
}

// Greedy breaking: each line takes as much as fits and breaks at the last opportunity; a word
// wider than the whole line is split where it overflows, and neither a paragraph's end nor a signed
// number on any line is left alone.
void LineArranger::BreakLines(Arrangement& result) {
    const Items& items = result.items;
    std::vector<ArrangedLine>& lines = result.lines;
    lines.clear();
    size_t i = 0;
    bool wrapped = false;
    while (i < items.size()) {
        if (wrapped) i = SkipSpaces(items, i);
        LineFit fit = FitLine(result, i);
        if (wrapped && LeftAlone(items, i, fit.end, !fit.wrapped) &&
            KeepCompany(result, lines.size() - 1, i, fit) && LeavesANumberAbove(result, fit)) {
            // The line above gave a number its word, and what follows that line is laid out anew.
            i = fit.next;
            wrapped = fit.wrapped;
            continue;
        }
        result.brokeWord |= fit.splitWord;
        lines.push_back(LineBetween(result, i, fit.end));
        lines.back().splitWord = fit.splitWord;
        wrapped = fit.wrapped;
        i = fit.next;
    }
    // A final forced break starts one more, empty line.
    if (!items.empty() && items.back().newline) lines.push_back({.first = items.size()});
}

// When the line above gave its last piece to the line below, it may hold a signed number alone in
// turn ("最大体力 / +372、 / 被弾ごとに -6", after "-6" took 被弾ごとに): it takes its word from the
// line above it. On that move `fit` becomes the new fit of the last line laid out, whose next lines
// are laid out anew.
bool LineArranger::LeavesANumberAbove(Arrangement& result, LineFit& fit) const {
    std::vector<ArrangedLine>& lines = result.lines;
    if (lines.size() < 2) return false;
    ArrangedLine& above = lines.back();
    const size_t end = above.first + above.count;
    // A paragraph's first line keeps its number: the line above it ends the paragraph before, so it
    // has no break to give, and taking one there would only undo the move just made, for good.
    if (!LeftAlone(result.items, above.first, end, false)) return false;
    size_t start = above.first;
    LineFit aboveFit{.end = end, .next = end, .wrapped = true};
    if (!KeepCompany(result, lines.size() - 2, start, aboveFit)) return false;
    above = LineBetween(result, start, aboveFit.end);
    above.splitWord = aboveFit.splitWord;
    result.brokeWord |= aboveFit.splitWord;
    fit = aboveFit;
    return true;
}

size_t LineArranger::SkipSpaces(const Items& items, size_t i) {
    while (i < items.size() && items[i].space) ++i;
    return i;
}

// Whether the items from `start` to `end` are a signed number alone: its sign, its digits, and
// the unit and closing punctuation after them (+10%, -0.5s, +3;).
bool LineArranger::SignedNumberAlone(const Items& items, size_t start, size_t end) {
    auto shown = [&](size_t j) { return !items[j].invisible && !items[j].space; };
    auto unit = [](char32_t cp) {
        return cp == U'%' || cp == U's' || cp == U'x' || cp == 0x00D7 || cp == U'秒' || cp == U'초' ||
               line_breaks::IsClosingPunctuation(cp);
    };
    size_t j = start;
    while (j < end && !shown(j)) ++j;
    if (j == end || items[j].sprite >= 0 || (items[j].codepoint != U'+' && items[j].codepoint != U'-'))
        return false;
    size_t digits = 0;
    for (++j; j < end; ++j) {
        if (!shown(j)) continue;
        const char32_t cp = items[j].codepoint;
        if (items[j].sprite >= 0) return false;
        if (line_breaks::IsDigit(cp) || (digits > 0 && (cp == U'.' || cp == U','))) {
            if (line_breaks::IsDigit(cp)) ++digits;
            continue;
        }
        break;
    }
    if (digits == 0) return false;
    for (; j < end; ++j)
        if (shown(j) && (items[j].sprite >= 0 || !unit(items[j].codepoint))) return false;
    return true;
}

// Whether the items from `start` to `end`, a line that a wrap started, hold what reads as a
// fragment left over: on any line a signed number parted from the words it counts ("Bruiser damage
// / +10%", "最大体力 / +372、 / 被弾ごとに"); on a paragraph's `last` line also one character alone,
// closing punctuation aside, after a break between two characters, or a short Korean word alone
// after a space.
bool LineArranger::LeftAlone(const Items& items, size_t start, size_t end, bool last) {
    if (start == 0 || items[start - 1].newline) return false;
    if (SignedNumberAlone(items, start, end)) return true;
    if (!last) return false;
    int shown = 0, syllables = 0;
    bool korean = true, spaced = false, closed = false;
    for (size_t j = start; j < end; ++j) {
        const ArrangedItem& item = items[j];
        if (item.invisible) continue;
        if (item.space) {
            spaced = shown > 0;
            continue;
        }
        if (spaced) return false;  // more than one word
        if (item.sprite < 0 && line_breaks::IsClosingPunctuation(item.codepoint)) {
            closed = shown > 0;
            continue;
        }
        const bool syllable = item.sprite < 0 && line_breaks::IsHangul(item.codepoint);
        korean &= syllable || (item.sprite < 0 && syllables == 0 && line_breaks::IsDigit(item.codepoint));
        syllables += syllable;
        ++shown;
    }
    if (items[start - 1].space) {
        const int longest = closed && shown == syllables ? kShortKoreanSentenceEnd : kShortKoreanWord;
        return korean && syllables > 0 && syllables <= longest && shown <= kShortKoreanCount;
    }
    return shown == 1;
}

// A line that `LeftAlone` finds a fragment takes company from the line above, `lines[above]`: that
// line ends at its previous break instead, so that what follows it comes down too, when the new
// line still holds everything the fragment's line held. The fragment's line starts at `start` and
// its fit is `fit`; the three change only when the move is made, and then it answers true.
bool LineArranger::KeepCompany(Arrangement& result, size_t above, size_t& start, LineFit& fit) const {
    ArrangedLine& previous = result.lines[above];
    const LineFit shorter = FitLine(result, previous.first, start);
    if (shorter.splitWord && !previous.splitWord) return false;  // no earlier break on the line above
    // A word wider than the line, split where it overflowed, gives its next letter to the line below.
    const size_t end = shorter.splitWord ? LetterBefore(result.items, previous.first, start) : shorter.next;
    if (end <= previous.first) return false;
    const size_t tailStart = SkipSpaces(result.items, end);
    const LineFit tail = FitLine(result, tailStart);
    if (tail.end < fit.end) return false;  // the fragment would only move down, or push the lines below
    const bool split = previous.splitWord;
    previous = LineBetween(result, previous.first, shorter.splitWord ? end : shorter.end);
    previous.splitWord = split && shorter.splitWord;
    start = tailStart;
    fit = tail;
    return true;
}

// The line that starts at `start`: up to a forced break, the end of the text, or, when it wraps,
// the last break opportunity before the item that overflows, or before `endBefore` when it
// reaches that item.
LineArranger::LineFit LineArranger::FitLine(const Arrangement& result, size_t start, size_t endBefore) const {
    const Items& items = result.items;
    const float limit = settings_.area.w + kTolerance;
    LineFit fit{.end = items.size(), .next = items.size()};
    size_t breakAt = 0;
    float x = 0;
    bool ink = false;  // a line breaks only after something that shows
    for (size_t j = start; j < items.size(); ++j) {
        const ArrangedItem& item = items[j];
        if (item.newline) {
            fit.end = j, fit.next = j + 1;
            break;
        }
        if (item.space) {
            // Ending before `endBefore` asks for an earlier break than the one there.
            if (ink && (endBefore == SIZE_MAX || SkipSpaces(items, j + 1) != endBefore) &&
                !HeldWithItsNumber(items, j))
                breakAt = j + 1;
            x += item.advance;
            continue;
        }
        const bool ended = j == endBefore;
        bool afterSpace = j > start && items[j - 1].space;
        if (!ended && j > start && !afterSpace && !item.held && item.sprite < 0 && items[j - 1].sprite < 0 &&
            MayBreakBefore(items, j) &&
            !(line_breaks::JoinsACompound(items[j - 1].codepoint, item.codepoint, breaking_) &&
              HeldAsCompound(items, j)))
            breakAt = j;
        float step = (j > start ? item.kern : 0) + item.advance;
        if (ended || (Wraps() && ink && x + step > limit)) {
            if (breakAt > start) {
                fit.end = fit.next = breakAt;
            } else {
                fit.end = fit.next = SplitPoint(items, start, j);
                fit.splitWord = true;
            }
            fit.wrapped = true;
            break;
        }
        x += step;
        ink = true;
    }
    return fit;
}

// Whether the joint before item `joint`, where a kanji word meets a katakana one, lies inside a
// compound held whole: its kanji word two letters or more and after no number, and the run of kanji
// and katakana around the joint no wider than a line.
bool LineArranger::HeldAsCompound(const Items& items, size_t joint) const {
    auto shown = [&](size_t i, bool (*is)(char32_t)) {
        return items[i].sprite < 0 && is(items[i].codepoint);
    };
    constexpr size_t kLeastKanjiWord = 2;
    size_t kanji = joint;
    while (kanji > 0 && shown(kanji - 1, line_breaks::IsKanjiLetter)) --kanji;
    if (joint - kanji < kLeastKanjiWord || (kanji > 0 && line_breaks::IsDigit(items[kanji - 1].codepoint)))
        return false;
    size_t first = kanji, end = joint;
    while (first > 0 && shown(first - 1, line_breaks::IsCompoundLetter)) --first;
    while (end < items.size() && shown(end, line_breaks::IsCompoundLetter)) ++end;
    return ItemsWidth(std::span(items).subspan(first, end - first)) <= settings_.area.w + kTolerance;
}

// Whether the language's rules allow a break between item `j` and the letter before it.
bool LineArranger::MayBreakBefore(const Items& items, size_t j) const {
    const char32_t beforeThat = PrecedingLetter(items, j - 1);
    const char32_t earlier = beforeThat ? PrecedingLetter(items, j - 2) : 0;
    const char32_t afterThat = j + 1 < items.size() ? PrecedingLetter(items, j + 2) : 0;
    return line_breaks::MayBreakBetween(items[j - 1].codepoint, items[j].codepoint, breaking_, beforeThat,
                                        earlier, afterThat);
}

// Whether the space at `space` stands between a number and the word that it counts or measures
// ("bounce 1 time", "every 40 s", "1 名敵人"): "bounce 1 / time" parts one quantity, so no line
// breaks there.
bool LineArranger::NumberBeforeItsWord(const Items& items, size_t space) {
    size_t before = space;
    while (before > 0 && items[before - 1].space) --before;
    auto digitAt = [&](size_t i) { return items[i].sprite < 0 && line_breaks::IsDigit(items[i].codepoint); };
    auto percentAt = [&](size_t i) {
        return items[i].sprite < 0 && (items[i].codepoint == U'%' || items[i].codepoint == kFullWidthPercent);
    };
    const bool percentage = before > 1 && percentAt(before - 1) && digitAt(before - 2);
    if (before == 0 || !(digitAt(before - 1) || percentage)) return false;
    const size_t word = SkipSpaces(items, space);
    if (word == items.size() || items[word].sprite >= 0 || items[word].newline) return false;
    const char32_t cp = items[word].codepoint;
    const bool ideographicWord = line_breaks::IsIdeographic(cp) && !line_breaks::IsClosingPunctuation(cp) &&
                                 !line_breaks::IsOpeningPunctuation(cp);
    // A percentage keeps the Chinese or Japanese word it qualifies ("30% / 機率" parted one chance),
    // where a space only sets the number apart; Korean and Latin words part at a space after it as
    // any two words do ("25% / 피해의").
    if (percentage) return ideographicWord;
    const bool latin = (cp >= U'a' && cp <= U'z') || (cp >= U'A' && cp <= U'Z');
    return latin || line_breaks::IsHangul(cp) || ideographicWord;
}

// Whether the space at `space` holds a number with its word (NumberBeforeItsWord) on this line: only
// while the two fit a line together, as a compound does. Wider, they part at the space as before,
// rather than the word being split where it overflows ("3 ki / lls", "Kill / 3 en / emies").
bool LineArranger::HeldWithItsNumber(const Items& items, size_t space) const {
    if (!NumberBeforeItsWord(items, space)) return false;
    auto letter = [&](size_t i) { return !items[i].space && !items[i].newline && items[i].sprite < 0; };
    size_t first = space;
    while (first > 0 && items[first - 1].space) --first;
    while (first > 0 && letter(first - 1)) --first;
    size_t end = SkipSpaces(items, space);
    if (line_breaks::IsIdeographic(items[end].codepoint)) {
        // Chinese and Japanese run on without spaces: the counter or unit is the letter after.
        for (++end; end < items.size() && items[end].held; ++end) {
        }
    } else {
        while (end < items.size() && letter(end)) ++end;
    }
    return ItemsWidth(std::span(items).subspan(first, end - first)) <= settings_.area.w + kTolerance;
}

// The letter that item `i` follows, or 0 after a space, a break or a sprite.
char32_t LineArranger::PrecedingLetter(const Items& items, size_t i) {
    if (i == 0) return 0;
    const ArrangedItem& item = items[i - 1];
    return item.space || item.newline || item.sprite >= 0 ? 0 : item.codepoint;
}

// The split that leaves one letter more for the next line of a word split at `split`: before the
// shown item ahead of it (invisible ones go along), where the punctuation allows; `start` when none.
size_t LineArranger::LetterBefore(const Items& items, size_t start, size_t split) {
    size_t at = split;
    while (at > start && items[at - 1].invisible) --at;
    if (at <= start + 1) return start;
    return SplitPoint(items, start, at - 1);
}

// Where to split a word that overflows at `overflow`: there, or earlier so that the next line
// does not start with closing punctuation nor this one end with opening punctuation.
size_t LineArranger::SplitPoint(const Items& items, size_t start, size_t overflow) {
    size_t split = overflow;
    while (split - 1 > start && (line_breaks::IsClosingPunctuation(items[split].codepoint) ||
                                 line_breaks::IsOpeningPunctuation(items[split - 1].codepoint)))
        --split;
    return split;
}

void LineArranger::SetLineMetrics(const Arrangement& arranged, ArrangedLine& line, float size) const {
    float fallbackEm = size;
    auto grow = [&](float em) {
        line.ascent = std::max(line.ascent, metrics_.ascent * em);
        line.descent = std::max(line.descent, metrics_.descent * em);
        line.gap = std::max(line.gap, (metrics_.lineHeight - metrics_.ascent - metrics_.descent) * em);
    };
    for (const ArrangedItem& item : arranged.ItemsOf(line)) grow(item.em);
    if (line.count == 0) grow(fallbackEm);
}

float LineArranger::GapBefore(const ArrangedLine& previous, const ArrangedLine& line) const {
    return (previous.descent + line.ascent + line.gap) * settings_.lineSpacing;
}

float LineArranger::BlockHeight(const std::vector<ArrangedLine>& lines, size_t count) const {
    if (count == 0) return 0;
    float height = lines[0].ascent + lines[count - 1].descent;
    for (size_t k = 1; k < count; ++k) height += GapBefore(lines[k - 1], lines[k]);
    return height;
}

void LineArranger::Evaluate(Arrangement& result) const {
    result.height = BlockHeight(result.lines, result.lines.size());
    result.fits = settings_.area.h <= 0 || result.height <= settings_.area.h + kTolerance;
    for (const ArrangedLine& line : result.lines)
        if (settings_.area.w > 0 && line.width > settings_.area.w + kTolerance) result.fits = false;
}

void LineArranger::Truncate(Arrangement& result) {
    size_t keep = result.lines.size();
    if (settings_.area.h > 0)
        while (keep > 1 && BlockHeight(result.lines, keep) > settings_.area.h + kTolerance) --keep;
    bool dropped = keep < result.lines.size();
    result.lines.resize(keep);
    for (size_t k = 0; k < keep; ++k) {
        bool tooWide = settings_.area.w > 0 && result.lines[k].width > settings_.area.w + kTolerance;
        if (tooWide || (dropped && k + 1 == keep)) EndWithEllipsis(result, k);
    }
    result.truncated = true;
    Evaluate(result);
}

// The items that the line gives up stay where they were, outside every line; the ellipsis goes in
// after the line's last item, so the lines below it start further on.
void LineArranger::EndWithEllipsis(Arrangement& result, size_t k) {
    ArrangedLine& line = result.lines[k];
    const ArrangedItem* last = line.count > 0 ? &result.items[line.first + line.count - 1] : nullptr;
    Items ellipsis = EllipsisItems(last ? last->style : 0, last ? last->character : 0);
    float room = settings_.area.w > 0 ? settings_.area.w + kTolerance - ItemsWidth(ellipsis) : 1e30f;
    TrimTrailingSpaces(result.items, line);
    while (line.count > 0 && ItemsWidth(result.ItemsOf(line)) > room) {
        --line.count;
        TrimTrailingSpaces(result.items, line);
    }
    const auto end = static_cast<std::ptrdiff_t>(line.first + line.count);
    result.items.insert(result.items.begin() + end, ellipsis.begin(), ellipsis.end());
    line.count += ellipsis.size();
    for (size_t below = k + 1; below < result.lines.size(); ++below)
        result.lines[below].first += ellipsis.size();
    line.width = ItemsWidth(result.ItemsOf(line));
}

// "…", or three full stops when no face has the ellipsis.
Items LineArranger::EllipsisItems(int style, int character) {
    ArrangedItem ellipsis = MeasureCodepoint(kEllipsis, style, character);
    if (ellipsis.face != FontLibrary::kMissingFace) return {ellipsis};
    ArrangedItem stop = MeasureCodepoint(U'.', style, character);
    return {stop, stop, stop};
}

}  // namespace engine
