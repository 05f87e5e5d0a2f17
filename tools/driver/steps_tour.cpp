// tour [NAME ...]: opens every registered screen (or only the named ones) in name order with sample
// parameters, and each also from the other templates that the game opens it from (its variants,
// shot by the variant's name); lets its entrance play, shoots it as tour_NAME and closes it again;
// fails naming the screens that did not open, then each text that a screen shows under the least size of
// type. A screen that nothing the account holds opens (a chip's detail with no chip, a bunker skill's popup
// with none learned) is left out, and named in the output. From the title it first signs in, as a
// player does. The screens of a battle come last, in one short battle that the tour plays from the
// lobby to its result and back.
#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/game_content.h"
#include "battle/flow/field/game_speed_constants.h"
#include "driver/driver.h"
#include "driver/least_type_size.h"
#include "driver/running_service.h"
#include "driver/screen_faults.h"
#include "driver/shown_screen.h"
#include "driver/shown_words.h"
#include "driver/small_type_probe.h"
#include "driver/step_registry.h"
#include "driver/tour_samples.h"
#include "engine/app/time.h"
#include "engine/render/graphics.h"
#include "engine/render/renderer.h"
#include "engine/templates/template_library.h"
#include "engine/tween/tweens.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_base.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_params.h"

namespace driver {

namespace {

constexpr double kEntranceSeconds = 1.0;
// A screen whose own sequence still runs past the usual entrance (slots that come in one after
// another, reels that have not landed) is given up to this much longer to come to rest.
constexpr double kLongestRestSeconds = 5.0;
constexpr double kCloseSeconds = 0.5;
constexpr double kSettleSeconds = 0.5;
constexpr int kSettleRounds = 20;
constexpr int kQuietRounds = 2;
// The tour's battle: the first stage, always open and the shortest, played by touches as a player
// plays it, so that its result holds what a real battle leaves.
constexpr const char* kTourStage = "2001";
constexpr const char* kPlaySeconds = "900";
constexpr double kEndScreenSeconds = 60;
// A result reveals itself step by step: its buttons come last.
constexpr double kRevealSeconds = 3.5;
constexpr const char* kBattleHold = "tour holds the battle";
constexpr std::string_view kStrict = "strict";

bool PopupsStandOrWait(cb::UIManager& ui) {
    return ui.HasPopupOpen() || ui.QueuedPopupCount() > 0 || ui.IsProcessingPopupQueue();
}

// Popups that the game puts up by itself (the lobby's level-up and review prompts, one that a
// screen's closing brings back) would stand in front of the next screens: they go first, until
// the lobby stays quiet for a moment.
void CloseStrayPopups(Driver& driver, cb::UIManager& ui, int quietRounds) {
    for (int round = 0, quiet = 0; round < kSettleRounds && quiet < quietRounds; ++round) {
        if (PopupsStandOrWait(ui)) {
            quiet = 0;
            ui.ClearPopupQueue();
            ui.HideAllPopups().Forget();
        } else {
            ++quiet;
        }
        driver.Frames(Driver::FramesFor(kSettleSeconds));
    }
}

// What a tour found on its screens: those that did not open, the texts under the least size of type,
// the texts that run out of their rectangles or over another text or a button, and the words that a
// player of the language shown would not read there (shown_words.h).
struct TourFindings {
    std::vector<std::string> unopened, smallType, layout, words;
};

// Whether a cut is a fault of the layout: an ellipsis is how a screen shortens a long name on
// purpose.
bool RunsOut(const std::string& cut) { return cut.find("runs out of") != std::string::npos; }

// Shoots the screen; one that shows a text under the least size of type, or a text that runs out of
// its rectangle or over another, is noted.
void ShootScreen(Driver& driver, const std::string& name, TourFindings& findings) {
    std::filesystem::path path = driver.ShotPath("tour_" + name);
    std::filesystem::remove(path);
    driver.Host().GetGraphics().GetRenderer().RequestScreenshot(path.string());
    driver.Frames(1);
    for (const std::string& line : FindSmallTypeShown()) findings.smallType.push_back(name + ": " + line);
    for (const std::string& line : FindCutTextShown()) {
        std::printf("cut text in tour_%s: %s\n", name.c_str(), line.c_str());
        if (RunsOut(line)) findings.layout.push_back(name + ": " + line);
    }
    for (const std::string& line : FindTextOverButtonsShown()) {
        std::printf("overlap in tour_%s: %s\n", name.c_str(), line.c_str());
        findings.layout.push_back(name + ": " + line);
    }
    for (const std::string& line : FindTextsPastTheirPills(ReadShownScreen())) {
        std::printf("cut text in tour_%s: %s\n", name.c_str(), line.c_str());
        findings.layout.push_back(name + ": " + line);
    }
    for (const std::string& line : FindScreenFaultsShown()) {
        std::printf("screen fault in tour_%s: %s\n", name.c_str(), line.c_str());
        findings.layout.push_back(name + ": " + line);
    }
    for (const std::string& line : FindStrayWordsShown(driver.Host().Content().Texts()))
        findings.words.push_back(name + ": " + line);
    std::fflush(stdout);
}

// Lets a screen's own sequences end (those made for the screen itself), within a limit: a screen
// that loops one for good is shot at the limit.
void LetComeToRest(Driver& driver, const engine::Ref<cb::UIBase>& screen) {
    const int most = Driver::FramesFor(kLongestRestSeconds);
    for (int frame = 0; frame < most && screen && engine::Tweens::IsTweening(screen.Get()); ++frame)
        driver.Frames(1);
}

// The screen that a sample is shown over, opened and come in; none when it did not open.
engine::Ref<cb::UIBase> OpenUnder(Driver& driver, const std::string& over) {
    engine::Ref<cb::UIBase> under(cb::ScreenRegistry::ShowByName(over, {}));
    if (under) driver.Frames(Driver::FramesFor(kEntranceSeconds));
    return under;
}

// A shot screen closed as its sample closes it, or by the screen manager.
void CloseShot(cb::UIManager& ui, cb::UIBase& screen, const TourSample* sample) {
    if (sample && sample->close)
        sample->close(screen);
    else
        ui.Hide(&screen);
}

// A template's name as a shot's: each run of other characters than letters and digits one '_'.
std::string ShotName(std::string_view templateName) {
    std::string shot;
    for (char c : templateName) {
        if (std::isalnum(static_cast<unsigned char>(c)))
            shot += c;
        else if (!shot.empty() && shot.back() != '_')
            shot += '_';
    }
    return shot;
}

// The screen of this name opened from another of its templates, as ShowWithPrefab opens it.
cb::UIBase* ShowVariant(cb::UIManager& ui, const std::string& name, const std::string& variant,
                        const cb::UIParams& params) {
    const cb::ScreenRegistry::Entry* entry = cb::ScreenRegistry::FindByName(name);
    return entry ? ui.ShowScreen(entry->type, variant, params) : nullptr;
}

// The templates that open a registered screen under another name than the screen's (the variants
// that the game's callers open it with): each one whose root carries the screen's component, by
// the screen's name.
std::map<std::string, std::vector<std::string>> ScreenVariants() {
    std::map<std::string, std::vector<std::string>> variants;
    const engine::TemplateLibrary& library = engine::TemplateLibrary::Main();
    for (const std::string& name : library.Names()) {
        const engine::TemplateElement* root = library.Find(name);
        const engine::TemplateAttribute* component = root ? root->Find("component") : nullptr;
        if (component && component->value != name && cb::ScreenRegistry::FindByName(component->value))
            variants[component->value].push_back(name);
    }
    return variants;
}

// Opens the screen with its sample, lets its entrance play, shoots it and closes it again; false
// when it did not open. A screen that no player of this account could open is left out.
// A variant's template (`variant`) opens the screen as the game's callers open it, and is shot by
// its own name.
bool ShowAndShoot(Driver& driver, cb::UIManager& ui, const std::string& name, const TourSample* sample,
                  TourFindings& findings, const std::string& variant = {}) {
    const std::string shot = variant.empty() ? name : ShotName(variant);
    // Stray popups go before the sample is taken: a sample may open its screen itself, as the
    // screen's own opener does.
    if (PopupsStandOrWait(ui)) CloseStrayPopups(driver, ui, 1);
    engine::Ref<cb::UIBase> under;
    if (sample && !sample->over.empty() && !(under = OpenUnder(driver, sample->over))) return false;
    auto leaveUnder = [&] {
        if (under) ui.Hide(under.Get());
    };
    std::optional<cb::UIParams> params = sample ? sample->params() : cb::UIParams{};
    if (!params) {
        std::printf("tour: %s left out: this account holds nothing to open it on\n", shot.c_str());
        leaveUnder();
        return true;
    }
    cb::UIBase* screen = variant.empty() ? cb::ScreenRegistry::ShowByName(name, *params)
                                         : ShowVariant(ui, name, variant, *params);
    if (!screen) {
        leaveUnder();
        return false;
    }
    engine::Ref<cb::UIBase> held(screen);
    if (sample && sample->opened) sample->opened(*screen);
    driver.Frames(Driver::FramesFor(kEntranceSeconds + (sample ? sample->longerEntrance : 0)));
    LetComeToRest(driver, held);
    ShootScreen(driver, shot, findings);
    if (held && sample && sample->second) {
        sample->second(*held);
        driver.Frames(Driver::FramesFor(kEntranceSeconds));
        LetComeToRest(driver, held);
        ShootScreen(driver, shot + "_" + sample->secondName, findings);
    }
    if (held) CloseShot(ui, *held, sample);
    leaveUnder();
    driver.Frames(Driver::FramesFor(kCloseSeconds));
    return true;
}

// Waits for the game to open the screen itself, lets it reveal itself and shoots it; false when it
// did not open in time.
bool AwaitAndShoot(Driver& driver, const std::string& name, double revealSeconds, TourFindings& findings) {
    const cb::ScreenRegistry::Entry* entry = cb::ScreenRegistry::FindByName(name);
    auto opened = [&] {
        engine::Ref<cb::UIManager> ui = cb::UIManager::Find();
        return entry && ui && ui->OpenScreen(entry->type);
    };
    if (!driver.RunUntil(opened, kEndScreenSeconds)) return false;
    driver.Frames(Driver::FramesFor(revealSeconds));
    ShootScreen(driver, name, findings);
    return true;
}

// The screens of a battle: the displays the stage opens itself first, then those the tour opens while
// it runs; then the battle is played to its end, and the screens of its end are shot before the
// lobby comes back.
void TourBattle(Driver& driver, const std::vector<std::string>& ofStage,
                const std::vector<std::string>& inStage, const std::vector<std::string>& atEnd,
                TourFindings& findings) {
    RunStep(driver, "battle", {kTourStage});
    for (const std::string& name : ofStage)
        if (!AwaitAndShoot(driver, name, kEntranceSeconds, findings)) findings.unopened.push_back(name);
    // The battle stands still while the tour shows its screens, so that no offer of its own (a
    // level-up's cards) comes up over the one being shot. A screen's way out (the pause's resume, a
    // pick's close) lets the battle's time run again, and the hold takes it back after every frame.
    engine::Time::SetScale(0);
    driver.SetAfterFrame(kBattleHold, [] { engine::Time::SetScale(0); });
    for (const std::string& name : inStage)
        if (!ShowAndShoot(driver, RunningScreens(), name, FindTourSample(name), findings))
            findings.unopened.push_back(name);
    driver.SetAfterFrame(kBattleHold, nullptr);
    cb::GameSpeedConstants::RestoreTimeScale();
    RunStep(driver, "autoplay", {kPlaySeconds});
    for (const std::string& name : atEnd)
        if (!AwaitAndShoot(driver, name, kRevealSeconds, findings)) findings.unopened.push_back(name);
    RunStep(driver, "lobby", {});
}

// The lines as one list under their count.
std::string Listed(const std::vector<std::string>& lines) {
    std::string list;
    for (const std::string& line : lines) list += "\n  " + line;
    return list;
}

// The tour fails on what it found: the screens that did not open first, then the texts shown under
// the least size of type, and, for a strict tour, the texts that run out of their rectangles or
// over another text or a button.
void FailOnFindings(const TourFindings& findings, bool strict) {
    if (!findings.unopened.empty()) {
        std::string names;
        for (const std::string& name : findings.unopened) names += (names.empty() ? "" : ", ") + name;
        throw StepFailed(fmt::format("{} screens did not open: {}", findings.unopened.size(), names));
    }
    if (!findings.smallType.empty())
        throw StepFailed(fmt::format("{} texts are shown under the least size of type, {}:{}",
                                     findings.smallType.size(), kLeastTypeSize, Listed(findings.smallType)));
    if (!findings.words.empty())
        throw StepFailed(fmt::format("{} texts show words of another language or of the code:{}",
                                     findings.words.size(), Listed(findings.words)));
    if (strict && !findings.layout.empty())
        throw StepFailed(
            fmt::format("{} texts run out of their rectangles or over another, or parts show "
                        "what no player should see:{}",
                        findings.layout.size(), Listed(findings.layout)));
}

void Tour(Driver& driver, const StepArgs& given) {
    const bool strict = !given.empty() && given[0] == kStrict;
    const StepArgs args(given.begin() + (strict ? 1 : 0), given.end());
    TourFindings findings;
    std::vector<std::string> ofStage, inStage, atEnd;
    // The screens are the signed-in player's: at the title no tables or records are loaded yet, and
    // a screen opened there would show empty names and icons that no player ever sees.
    if (driver.FindScreen("TitleScene")) SignIn(driver);
    if (engine::Ref<cb::UIManager> ui = cb::UIManager::Find()) CloseStrayPopups(driver, *ui, kQuietRounds);
    auto asked = [&](const std::string& name) {
        return args.empty() || std::find(args.begin(), args.end(), name) != args.end();
    };
    const std::map<std::string, std::vector<std::string>> variants = ScreenVariants();
    for (const std::string& name : cb::ScreenRegistry::Names()) {
        // A screen's variants open before it, in the lobby, each with its own sample or else the
        // screen's; asking for the screen asks for them too.
        auto shootVariants = [&] {
            auto found = variants.find(name);
            if (found == variants.end()) return;
            for (const std::string& variant : found->second) {
                if (!asked(name) && !asked(variant)) continue;
                const TourSample* own = FindTourSample(variant);
                if (!ShowAndShoot(driver, RunningScreens(), name, own ? own : FindTourSample(name), findings,
                                  variant))
                    findings.unopened.push_back(variant);
            }
        };
        shootVariants();
        // A screen type that only other templates carry (a base of several screens) has no
        // template of its own to open.
        if (!engine::TemplateLibrary::Main().Has(name)) continue;
        if (!asked(name)) continue;
        const TourSample* sample = FindTourSample(name);
        const TourPlace place = sample ? sample->place : TourPlace::Lobby;
        if (place == TourPlace::InStage) {
            inStage.push_back(name);
            continue;
        }
        if (place == TourPlace::OfStage) {
            ofStage.push_back(name);
            continue;
        }
        if (place == TourPlace::AtStageEnd) {
            atEnd.push_back(name);
            continue;
        }
        if (!ShowAndShoot(driver, RunningScreens(), name, sample, findings))
            findings.unopened.push_back(name);
    }
    if (!ofStage.empty() || !inStage.empty() || !atEnd.empty())
        TourBattle(driver, ofStage, inStage, atEnd, findings);
    FailOnFindings(findings, strict);
}

const StepRegistration kTour("tour",
                             "tour [strict] [NAME ...] (every registered screen, or the named ones, shot as "
                             "tour_NAME; strict: failing on a text that runs out of its rectangle or over "
                             "another text or a button)",
                             0, SIZE_MAX, &Tour);

}  // namespace

}  // namespace driver
