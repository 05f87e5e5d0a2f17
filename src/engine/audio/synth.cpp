#include "engine/audio/synth.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <optional>
#include <vector>

namespace engine {

namespace {

constexpr float kMinAttack = 0.002f;  // shorter onsets click
constexpr float kMinRelease = 0.004f;
constexpr float kPeakLimit = 0.95f;
constexpr int kBeatsPerBar = 4;
// The longest clip a recipe may make (about 58 MB of samples): a recipe that asks for more is a
// fault in it, not something to try to allocate.
constexpr double kMaxClipSeconds = 300;
// What a loop's notes may sound for together, their tails wrapped round the loop included (about
// seconds of work to make): a release much longer than the loop on every step of a long loop
// would take minutes, each note's tail going round the whole loop again and again. The game's
// music sounds for under a minute.
constexpr double kMaxSoundingSeconds = 10 * kMaxClipSeconds;

struct Line {
    int number;
    std::vector<std::string_view> words;
};

struct RecipeError {
    std::string text;
};

enum class Wave { Sine, Square, Triangle, Saw, Noise };

// One sounding layer: a wave through an envelope and an optional filter.
struct Voice {
    Wave wave = Wave::Sine;
    float freq = 440, freqTo = 0;  // freqTo 0: no sweep
    float at = 0, dur = -1;
    float attack = 0.005f, decay = 0, sustain = 1, release = 0.05f;
    float gain = 0.5f;
    float vibratoRate = 0, vibratoDepth = 0;  // depth in semitones
    float lowpass = 0;
    float duty = 0.5f;
};

struct Track {
    Voice voice;
    std::vector<std::string_view> steps;
    int line = 0;
};

std::vector<Line> SplitLines(std::string_view text) {
    std::vector<Line> lines;
    int number = 0;
    while (!text.empty()) {
        size_t end = text.find('\n');
        std::string_view raw = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        ++number;
        // A comment starts with '#' at the start of a word, so sharps such as "G#4" stay notes.
        for (size_t hash = raw.find('#'); hash != std::string_view::npos; hash = raw.find('#', hash + 1)) {
            if (hash == 0 || raw[hash - 1] == ' ' || raw[hash - 1] == '\t') {
                raw = raw.substr(0, hash);
                break;
            }
        }
        bool continues = !raw.empty() && (raw[0] == ' ' || raw[0] == '\t');
        std::vector<std::string_view> words;
        size_t i = 0;
        while (i < raw.size()) {
            while (i < raw.size() && (raw[i] == ' ' || raw[i] == '\t' || raw[i] == '\r')) ++i;
            size_t start = i;
            while (i < raw.size() && raw[i] != ' ' && raw[i] != '\t' && raw[i] != '\r') ++i;
            if (i > start) words.push_back(raw.substr(start, i - start));
        }
        if (words.empty()) continue;
        if (continues && !lines.empty()) {
            lines.back().words.insert(lines.back().words.end(), words.begin(), words.end());
        } else {
            lines.push_back({number, std::move(words)});
        }
    }
    return lines;
}

float Number(const Line& line, size_t index) {
    if (index >= line.words.size()) {
        throw RecipeError{fmt::format("line {}: '{}' needs a number", line.number, line.words[index - 1])};
    }
    std::string_view w = line.words[index];
    float value = 0;
    auto [ptr, ec] = std::from_chars(w.data(), w.data() + w.size(), value);
    if (ec != std::errc() || ptr != w.data() + w.size() || !std::isfinite(value)) {
        throw RecipeError{fmt::format("line {}: '{}' is not a number", line.number, w)};
    }
    return value;
}

Wave ParseWave(const Line& line, std::string_view word) {
    if (word == "sine") return Wave::Sine;
    if (word == "square") return Wave::Square;
    if (word == "triangle") return Wave::Triangle;
    if (word == "saw") return Wave::Saw;
    if (word == "noise") return Wave::Noise;
    throw RecipeError{
        fmt::format("line {}: unknown wave '{}' (sine, square, triangle, saw, noise)", line.number, word)};
}

// No time of a voice may pass the longest clip: a note that long would run for hours.
void CheckTimes(const Line& line, const Voice& v) {
    for (float time : {v.at, v.dur, v.attack, v.decay, v.release})
        if (time > kMaxClipSeconds)
            throw RecipeError{fmt::format("line {}: a time is over the longest clip, {} seconds", line.number,
                                          kMaxClipSeconds)};
}

// Reads "key value" pairs from `from` on; stops at "pattern" and returns its index.
size_t ParseVoiceParams(const Line& line, size_t from, Voice& v) {
    size_t i = from;
    while (i < line.words.size()) {
        std::string_view key = line.words[i];
        if (key == "pattern") {
            CheckTimes(line, v);
            return i;
        }
        if (key == "freq") {
            v.freq = Number(line, i + 1);
            i += 2;
            if (i < line.words.size() && line.words[i] == "to") {
                v.freqTo = Number(line, i + 1);
                i += 2;
            }
            continue;
        }
        if (key == "vibrato") {
            v.vibratoRate = Number(line, i + 1);
            v.vibratoDepth = Number(line, i + 2);
            i += 3;
            continue;
        }
        float* target = key == "at"        ? &v.at
                        : key == "dur"     ? &v.dur
                        : key == "attack"  ? &v.attack
                        : key == "decay"   ? &v.decay
                        : key == "sustain" ? &v.sustain
                        : key == "release" ? &v.release
                        : key == "gain"    ? &v.gain
                        : key == "lowpass" ? &v.lowpass
                        : key == "duty"    ? &v.duty
                                           : nullptr;
        if (!target) throw RecipeError{fmt::format("line {}: unknown setting '{}'", line.number, key)};
        *target = Number(line, i + 1);
        i += 2;
    }
    if (v.freq <= 0 || v.freqTo < 0)
        throw RecipeError{fmt::format("line {}: freq must be above 0", line.number)};
    CheckTimes(line, v);
    return i;
}

std::optional<float> NoteFrequency(std::string_view token) {
    static constexpr int kSemitone[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
    if (token.size() < 2 || token[0] < 'A' || token[0] > 'G') return std::nullopt;
    int semitone = kSemitone[token[0] - 'A'];
    size_t i = 1;
    if (token[i] == '#')
        semitone++, i++;
    else if (token[i] == 'b')
        semitone--, i++;
    if (i + 1 != token.size() || token[i] < '0' || token[i] > '8') return std::nullopt;
    int octave = token[i] - '0';
    int midi = (octave + 1) * 12 + semitone;
    return 440.f * std::pow(2.f, (midi - 69) / 12.f);
}

float Envelope(const Voice& v, float t, float dur) {
    float attack = std::max(v.attack, kMinAttack);
    float release = std::max(v.release, kMinRelease);
    float level;
    if (t < attack)
        level = t / attack;
    else if (v.decay > 0 && t < attack + v.decay)
        level = 1 - (1 - v.sustain) * (t - attack) / v.decay;
    else
        level = v.sustain;
    float untilEnd = dur - t;
    if (untilEnd < release) level *= std::max(0.f, untilEnd / release);
    return level;
}

// The voice's wave at phase `p` (0 to 1); noise draws its next value from `noise`.
float WaveSample(const Voice& v, float p, uint32_t& noise) {
    switch (v.wave) {
        case Wave::Sine:
            return std::sin(2 * std::numbers::pi_v<float> * p);
        case Wave::Square:
            return p < v.duty ? 1.f : -1.f;
        case Wave::Triangle:
            return 4 * std::abs(p - 0.5f) - 1;
        case Wave::Saw:
            return 2 * p - 1;
        case Wave::Noise:
            noise = noise * 1664525u + 1013904223u;
            return float(noise >> 8) / float(1 << 23) - 1;
    }
    return 0;
}

// Adds one note of `v` into `out`, starting at sample `start`; indices wrap when `wrap` is set,
// which is how a music loop keeps the tails of its last notes at its beginning.
void RenderNote(const Voice& v, float freq, float dur, int64_t start, std::vector<float>& out, bool wrap,
                uint32_t seed) {
    const int64_t count = int64_t(dur * kAudioSampleRate);
    const int64_t size = int64_t(out.size());
    double phase = 0;
    float filtered = 0;
    const float alpha =
        v.lowpass > 0 ? 1 - std::exp(-2 * std::numbers::pi_v<float> * v.lowpass / kAudioSampleRate) : 1;
    uint32_t noise = seed * 2654435761u + 12345u;
    const float sweepTo = v.freqTo > 0 ? v.freqTo : freq;
    // A note that does not sweep keeps its frequency: pow(1, x) is exactly 1.
    const bool sweeps = sweepTo != freq;
    int64_t index = start;
    if (wrap) index %= size;
    for (int64_t n = 0; n < count; ++n, ++index) {
        if (index >= size) {
            if (!wrap) break;
            index -= size;
        }
        float t = float(n) / kAudioSampleRate;
        float f = sweeps ? freq * std::pow(sweepTo / freq, t / dur) : freq;
        if (v.vibratoDepth > 0) {
            f *= std::pow(
                2.f, v.vibratoDepth / 12.f * std::sin(2 * std::numbers::pi_v<float> * v.vibratoRate * t));
        }
        phase += f / kAudioSampleRate;
        phase -= std::floor(phase);
        filtered += alpha * (WaveSample(v, float(phase), noise) - filtered);
        out[size_t(index)] += filtered * v.gain * Envelope(v, t, dur);
    }
}

// Scales the clip down to the peak limit. Settings too large for a float (a gain, a sustain or a
// vibrato in the thousands of semitones) leave infinities or NaNs, which would poison every mix the
// clip plays in: those are a fault of the recipe.
void LimitPeak(std::vector<float>& samples) {
    float peak = 0;
    for (float s : samples) {
        if (!std::isfinite(s))
            throw RecipeError{
                "line 1: the samples grow past what a float holds (a gain, sustain or vibrato)"};
        peak = std::max(peak, std::abs(s));
    }
    if (peak <= kPeakLimit) return;
    float scale = kPeakLimit / peak;
    for (float& s : samples) s *= scale;
}

// A sound as its recipe gives it: voices laid over one length.
struct Sound {
    float length = -1, master = 1;  // a length below 0: as long as its voices
    int lengthLine = 1;
    std::vector<Voice> voices;
    std::vector<int> voiceLines;
};

Sound ParseSound(const std::vector<Line>& lines) {
    Sound sound;
    for (size_t l = 1; l < lines.size(); ++l) {
        const Line& line = lines[l];
        std::string_view key = line.words[0];
        if (key == "length") {
            sound.length = Number(line, 1);
            sound.lengthLine = line.number;
        } else if (key == "gain") {
            sound.master = Number(line, 1);
        } else if (key == "voice") {
            if (line.words.size() < 2)
                throw RecipeError{fmt::format("line {}: voice needs a wave", line.number)};
            Voice v;
            v.wave = ParseWave(line, line.words[1]);
            if (ParseVoiceParams(line, 2, v) != line.words.size()) {
                throw RecipeError{fmt::format("line {}: a sound has no patterns", line.number)};
            }
            if (v.at < 0) throw RecipeError{fmt::format("line {}: at must not be below 0", line.number)};
            sound.voices.push_back(v);
            sound.voiceLines.push_back(line.number);
        } else {
            throw RecipeError{fmt::format("line {}: unknown word '{}' in a sound", line.number, key)};
        }
    }
    if (sound.voices.empty()) throw RecipeError{"line 1: a sound needs at least one voice"};
    return sound;
}

// Gives each voice without a duration the rest of the sound, and the sound without a length the
// end of its last voice; both within the longest clip.
void SettleLengths(Sound& sound) {
    if (sound.length > kMaxClipSeconds)
        throw RecipeError{
            fmt::format("line {}: a sound lasts at most {} seconds", sound.lengthLine, kMaxClipSeconds)};
    float end = 0;
    for (size_t i = 0; i < sound.voices.size(); ++i) {
        Voice& v = sound.voices[i];
        if (v.dur < 0) v.dur = (sound.length > 0 ? sound.length : 0.2f) - v.at;
        if (sound.length < 0 && v.at + v.dur > kMaxClipSeconds)
            throw RecipeError{fmt::format("line {}: a sound lasts at most {} seconds", sound.voiceLines[i],
                                          kMaxClipSeconds)};
        end = std::max(end, v.at + v.dur);
    }
    if (sound.length < 0) sound.length = end;
    if (sound.length <= 0) throw RecipeError{"line 1: the sound has no length"};
}

std::vector<float> RenderSound(const std::vector<Line>& lines) {
    Sound sound = ParseSound(lines);
    SettleLengths(sound);
    std::vector<float> out(size_t(sound.length * kAudioSampleRate) + 1, 0.f);
    uint32_t seed = 1;
    for (auto& v : sound.voices) {
        v.gain *= sound.master;
        RenderNote(v, v.freq, v.dur, int64_t(v.at * kAudioSampleRate), out, false, seed++);
    }
    LimitPeak(out);
    return out;
}

// A piece of music as its recipe gives it: the grid of steps and the tracks that play on it.
struct Music {
    float tempo = 100, stepsPerBeat = 4, bars = 4, master = 1;
    int barsLine = 1;
    std::vector<Track> tracks;
};

Music ParseMusic(const std::vector<Line>& lines) {
    Music music;
    for (size_t l = 1; l < lines.size(); ++l) {
        const Line& line = lines[l];
        std::string_view key = line.words[0];
        if (key == "tempo")
            music.tempo = Number(line, 1);
        else if (key == "steps")
            music.stepsPerBeat = Number(line, 1);
        else if (key == "bars") {
            music.bars = Number(line, 1);
            music.barsLine = line.number;
        } else if (key == "gain")
            music.master = Number(line, 1);
        else if (key == "track") {
            if (line.words.size() < 2)
                throw RecipeError{fmt::format("line {}: track needs a wave", line.number)};
            Track t;
            t.line = line.number;
            t.voice.wave = ParseWave(line, line.words[1]);
            size_t at = ParseVoiceParams(line, 2, t.voice);
            if (at < line.words.size()) t.steps.assign(line.words.begin() + long(at) + 1, line.words.end());
            music.tracks.push_back(std::move(t));
        } else if (key == "pattern") {
            if (music.tracks.empty())
                throw RecipeError{fmt::format("line {}: pattern before any track", line.number)};
            music.tracks.back().steps.insert(music.tracks.back().steps.end(), line.words.begin() + 1,
                                             line.words.end());
        } else {
            throw RecipeError{fmt::format("line {}: unknown word '{}' in music", line.number, key)};
        }
    }
    if (music.tracks.empty()) throw RecipeError{"line 1: music needs at least one track"};
    if (music.tempo <= 0 || music.stepsPerBeat < 1 || music.bars < 1)
        throw RecipeError{"line 1: tempo, steps and bars must be positive"};
    return music;
}

struct Note {
    int step;
    float freq, dur;
};

// A track's pattern over the whole loop, repeated as often as it fits; a note is held over the
// steps marked "-" after it. Adds what the notes sound for to `sounding`.
std::vector<Note> TrackNotes(const Track& track, int totalSteps, double stepSeconds, double& sounding) {
    std::vector<std::string_view> steps;
    for (auto s : track.steps)
        if (s != "|") steps.push_back(s);
    if (steps.empty()) throw RecipeError{fmt::format("line {}: the track has an empty pattern", track.line)};
    std::vector<Note> notes;
    for (int i = 0; i < totalSteps; ++i) {
        std::string_view token = steps[size_t(i) % steps.size()];
        if (token == "." || token == "-") continue;
        float freq = track.voice.freq;
        if (token != "x") {
            auto note = NoteFrequency(token);
            if (!note)
                throw RecipeError{fmt::format("line {}: '{}' is not a note, x, - or .", track.line, token)};
            freq = *note;
        }
        int held = 1;
        while (held < totalSteps && steps[size_t(i + held) % steps.size()] == "-") ++held;
        float dur = float(held * stepSeconds) + std::max(track.voice.release, kMinRelease);
        sounding += dur;
        if (sounding > kMaxSoundingSeconds)
            throw RecipeError{fmt::format("line {}: the loop's notes sound for over {} seconds together",
                                          track.line, kMaxSoundingSeconds)};
        notes.push_back({i, freq, dur});
    }
    return notes;
}

// Plays a track's notes into the loop. Returns the next note's seed.
uint32_t PlayTrack(const Track& track, const std::vector<Note>& notes, int64_t stepSamples,
                   std::vector<float>& out, uint32_t seed) {
    for (const Note& note : notes)
        RenderNote(track.voice, note.freq, note.dur, note.step * stepSamples, out, true, seed++);
    return seed;
}

std::vector<float> RenderMusic(const std::vector<Line>& lines) {
    Music music = ParseMusic(lines);
    const double stepSeconds = 60.0 / music.tempo / music.stepsPerBeat;
    // A whole number of samples per step keeps every repeat of the loop on the same grid.
    const double stepSamplesExact = std::round(stepSeconds * kAudioSampleRate);
    if (stepSamplesExact < 1) throw RecipeError{"line 1: a step must last at least one sample"};
    // Reckoned in doubles first: a huge count of bars or steps must not overflow the counts below.
    const double loopSteps = std::floor(music.bars) * kBeatsPerBar * std::floor(music.stepsPerBeat);
    if (loopSteps * stepSamplesExact > kMaxClipSeconds * kAudioSampleRate)
        throw RecipeError{
            fmt::format("line {}: the loop lasts over {} seconds", music.barsLine, kMaxClipSeconds)};
    const int totalSteps = int(loopSteps);
    const int64_t stepSamples = int64_t(stepSamplesExact);
    std::vector<float> out(size_t(stepSamples * totalSteps), 0.f);
    // Every note is known, and the time they sound for checked, before any is made.
    double sounding = 0;
    std::vector<std::vector<Note>> notes;
    for (const Track& track : music.tracks)
        notes.push_back(TrackNotes(track, totalSteps, stepSeconds, sounding));
    uint32_t seed = 1;
    for (size_t t = 0; t < music.tracks.size(); ++t) {
        Track& track = music.tracks[t];
        track.voice.gain *= music.master;
        seed = PlayTrack(track, notes[t], stepSamples, out, seed);
    }
    LimitPeak(out);
    return out;
}

}  // namespace

SynthResult SynthesizeRecipe(std::string_view recipe, std::string clipName) {
    auto lines = SplitLines(recipe);
    if (lines.empty()) return {nullptr, "line 1: the recipe is empty"};
    try {
        auto clip = std::make_shared<AudioClip>();
        clip->name = std::move(clipName);
        std::string_view kind = lines[0].words[0];
        if (kind == "sound") {
            clip->samples = RenderSound(lines);
        } else if (kind == "music") {
            clip->samples = RenderMusic(lines);
            clip->seamlessLoop = true;
        } else {
            return {nullptr,
                    fmt::format("line {}: a recipe starts with 'sound' or 'music'", lines[0].number)};
        }
        return {std::move(clip), {}};
    } catch (const RecipeError& e) {
        return {nullptr, e.text};
    }
}

}  // namespace engine
