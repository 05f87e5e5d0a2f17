"""The modes around the campaign, each played for the balance report as a player who has just
reached it plays it: a new account raised to the mode's opening level, its wallet spent on
upgrades, opens the mode through the lobby's own buttons, reads what the day allows, plays one
run by autoplay and goes back through the result's button. The wallet is written down when the
mode's lobby opens (the day's tickets granted) and once the run's rewards are claimed; what a run
pays is the difference, and a day of the mode pays it once for each entry the day gives.

Each mode names:
- gate:    the content whose opening level the game's unlock table holds, or Event:EVENT for a
           live event, which opens at its calendar row's level (driver step `gates`);
- before:  what the server needs before the game launches (an event's week);
- setup:   what the server needs for the mode to run (a weekday, a guild, an event's week);
- open:    the taps from the lobby to the mode's own lobby;
- entries: where the day's entries show: ("shown", NODE) for a "left/of a day" counter, read
           after the opening, or ("wallet", CURRENCY) for a ticket that the opening grants;
- start:   the taps from the mode's lobby into its battle (or game);
- finish:  from the run's result back to the mode's lobby, with its rewards claimed;
- play:    how the run is played (autoplay by default);
- outcome: for a ladder mode, the result's title and the text key it shows on a won battle: the
           report counts the won share of the runs;
- paysBy:  "season" for a mode that pays through its season's tiers, ranking and pass rather than
           by the run.
"""
import json
import pathlib

TABLES = pathlib.Path(__file__).resolve().parents[2] / "assets/tables"
DUNGEONS = ["wait tappable LayerHUD/DungeonTab 20", "tap LayerHUD/DungeonTab", "wait LayerSubUI/DungeonSelectUI 3", "wait still LayerSubUI/DungeonSelectUI"]
RESULT = "LayerPopup/GameResultUI"
LEAVE_RESULT = [f"wait tappable {RESULT}/Result/Continue 10", f"tap {RESULT}/Result/Continue"]
AUTOPLAY = ["autoplay 1800", "wait 3.5"]
CURTAIN_CALL = "CurtainCall"
SIGN_IN_AGAIN = ["relaunch", "wait TitleScene/TapToStart 20", "wait gone LayerServerLoading/ServerLoadingPopupUI 10",
                 "tap TitleScene/TapArea", "wait LayerUI/LobbyMainUI 10"]
CURTAIN_PAGE = "LayerPopup/EventMainUI/Frame/Panel/Page/Panels/CurtainCallEventPanel"
CURTAIN_MISSIONS = "LayerPopup/CurtaincallQuestUI"
CURTAIN_QUESTS = f"{CURTAIN_MISSIONS}/Frame/Panel/Quests/Mask/Column/Rows"
REWARDS = "LayerPopup/RewardClaimPopupUI"


def login_quest():
    """CurtainCall's first daily login mission, from its mission table."""
    rows = [json.loads(f.read_text()) for f in (TABLES / "events/curtaincall/CurtainCallQuestData").glob("*.json")]
    return min((r for r in rows if r["condition"] == "LoginDaily"), key=lambda r: r["requiredValue"])["eventquestID"]


def claim_login_mission():
    """The day's tickets as a player takes them: the login mission claimed on the missions list."""
    row = f"{CURTAIN_QUESTS}/Quest{login_quest()}"
    return [f"wait tappable {CURTAIN_PAGE}/Buttons/Quests 5", f"tap {CURTAIN_PAGE}/Buttons/Quests",
            f"wait {CURTAIN_MISSIONS} 3", f"wait still {CURTAIN_MISSIONS}", f"wait tappable {row}/Claim 5", f"tap {row}/Claim",
            f"wait {REWARDS} 3", f"wait still {REWARDS}", "drag 720 400 720 400 0.05", f"wait gone {REWARDS} 3",
            f"tap {CURTAIN_MISSIONS}/Frame/Panel/Close", f"wait gone {CURTAIN_MISSIONS} 3"]


def lobby_back(screen):
    return [f"wait {screen} 30", "wait gone LayerServerLoading/ServerLoadingPopupUI 10", f"wait still {screen}"]


MODES = [
    {
        "key": "gold", "name": "Gold dungeon", "gate": "Feature_Dungeon",
        "open": DUNGEONS + ["tap LayerSubUI/DungeonSelectUI/Gold", "wait LayerPopup/GoldDungeonUI 3",
                            "wait still LayerPopup/GoldDungeonUI/Panel"],
        "entries": ("wallet", "GoldTicket"),
        "start": ["tap LayerPopup/GoldDungeonUI/Panel/Actions/Start", "wait GameScene 15"],
        "finish": LEAVE_RESULT + ["wait LayerUI/LobbyMainUI 30"],
    },
    {
        "key": "lucky", "name": "Lucky dungeon", "gate": "Feature_Dungeon",
        "open": DUNGEONS + ["tap LayerSubUI/DungeonSelectUI/Lucky", "wait LayerPopup/LobbyDungeonLuckyUI 5",
                            "wait still LayerPopup/LobbyDungeonLuckyUI/Panel 5", "wait 2"],
        "entries": ("wallet", "LuckyDungeonEntrance"),
        "start": ["tap LayerPopup/LobbyDungeonLuckyUI/Panel/Start", "wait GameScene 15"],
        "finish": LEAVE_RESULT + lobby_back("LayerPopup/LobbyDungeonLuckyUI/Panel"),
    },
    {
        "key": "horde", "name": "Horde dungeon", "gate": "Dungeon_Horde",
        "open": DUNGEONS + ["tap LayerSubUI/DungeonSelectUI/Horde", "wait LayerPopup/HordeDungeonUI 5",
                            "wait gone LayerServerLoading/ServerLoadingPopupUI 5",
                            "wait LayerPopup/HordeBuffPopupUI/Panel 5", "wait still LayerPopup/HordeBuffPopupUI/Panel",
                            "tap LayerPopup/HordeBuffPopupUI/Panel/Close", "wait gone LayerPopup/HordeBuffPopupUI 3",
                            "wait still LayerPopup/HordeDungeonUI/Panel"],
        "entries": ("shown", "LayerPopup/HordeDungeonUI/Panel/Theme/Today/Challenges/Count"),
        "start": ["tap LayerPopup/HordeDungeonUI/Panel/Start", "wait GameScene 15"],
        # The run's tier rewards wait in the lobby, and its start button claims them in one popup.
        "finish": LEAVE_RESULT + lobby_back("LayerPopup/HordeDungeonUI/Panel") + [
            "tap LayerPopup/HordeDungeonUI/Panel/Start", "wait LayerPopup/RewardClaimPopupUI 10", "wait 1"],
    },
    {
        "key": "tower", "name": "Race tower", "gate": "Dungeon_RaceTower", "setup": ["server set haActive 0"],
        "open": DUNGEONS + ["tap LayerSubUI/DungeonSelectUI/RaceTower", "wait LayerPopup/RaceTowerLobbyUI 3",
                            "wait gone LayerPopup/RaceTowerLobbyUI/Panel/Loading 5",
                            "wait still LayerPopup/RaceTowerLobbyUI/Panel"],
        "entries": ("shown", "LayerPopup/RaceTowerLobbyUI/Panel/Content/Counts/Challenges"),
        "start": ["tap LayerPopup/RaceTowerLobbyUI/Panel/Content/Window/Tower/Current/Challenge", "wait GameScene 15"],
        "finish": LEAVE_RESULT + ["wait LayerPopup/RaceTowerLobbyUI 20",
                                  "wait gone LayerPopup/RaceTowerLobbyUI/Panel/Loading 5"],
    },
    {
        "key": "punch", "name": "Punch king", "gate": "Dungeon_PunchKing", "setup": ["server set haActive 0"],
        "open": DUNGEONS + ["tap LayerSubUI/DungeonSelectUI/PunchKing", "wait LayerPopup/PunchKingLobbyUI 5",
                            "wait gone LayerServerLoading/ServerLoadingPopupUI 5",
                            "wait still LayerPopup/PunchKingLobbyUI/Panel"],
        "entries": ("shown", "LayerPopup/PunchKingLobbyUI/Panel/Content/Figures/Challenges"),
        "start": ["tap LayerPopup/PunchKingLobbyUI/Panel/Content/Actions/Start", "wait GameScene 15"],
        "finish": LEAVE_RESULT + lobby_back("LayerPopup/PunchKingLobbyUI/Panel"),
    },
    {
        "key": "ark", "paysBy": "season", "account": "late", "name": "Ark", "gate": "Dungeon_Ark",
        "setup": ["server set haActive 0", "server weekday Saturday 12:00"],
        "open": DUNGEONS + ["tap LayerSubUI/DungeonSelectUI/Ark", "wait LayerPopup/ArkLobbyUI/Intro 5",
                            "wait gone LayerServerLoading/ServerLoadingPopupUI 5",
                            "tap LayerPopup/ArkLobbyUI/Intro/Actions/Enter", "wait LayerPopup/ArkLobbyUI/Lobby 10",
                            "wait still LayerPopup/ArkLobbyUI/Lobby",
                            # The season's package offers itself at the first visit of the day.
                            "wait LayerPopup/ArkVvipPackagePopupUI 3",
                            "tap LayerPopup/ArkVvipPackagePopupUI/Frame/Panel/Close",
                            "wait gone LayerPopup/ArkVvipPackagePopupUI 3"],
        # The ladder's stages are each played until cleared, with no daily count.
        "entries": ("ladder", None),
        "record": False,
        "start": ["tap LayerPopup/ArkLobbyUI/Lobby/Bottom/Buttons/Start/Button", "wait GameScene 15"],
        "outcome": ("LayerPopup/ArkGameResultUI/Result/Title", "challenge_complete"),
        # A stage among the first twenty leads to a free draw, whose card is turned over.
        "finish": ["wait tappable LayerPopup/ArkGameResultUI/Result/Buttons/Confirm 10",
                   "tap LayerPopup/ArkGameResultUI/Result/Buttons/Confirm",
                   "wait tappable LayerPopup/ArkGachaResultPopup/Cards/Slot1/Front 5",
                   "tap LayerPopup/ArkGachaResultPopup/Cards/Slot1/Front", "wait LayerPopup/ArkLobbyUI/Lobby 60",
                   "wait gone LayerServerLoading/ServerLoadingPopupUI 5"],
    },
    {
        "key": "duel", "paysBy": "season", "account": "late", "name": "Vanguard duel", "gate": "Dungeon_Vanguard",
        "setup": ["server set haActive 0", "server weekday Tuesday 10:00"],
        "open": DUNGEONS + ["tap LayerSubUI/DungeonSelectUI/Vanguard", "wait LayerPopup/VanguardLobbyUI/Intro 5",
                            "wait gone LayerServerLoading/ServerLoadingPopupUI 5",
                            "wait gone LayerPopup/VanguardLobbyUI/Loading 5",
                            "tap LayerPopup/VanguardLobbyUI/Intro/Enter/Button",
                            "wait LayerPopup/VanguardLobbyUI/Intro/Entry/Skip/Button 3",
                            "tap LayerPopup/VanguardLobbyUI/Intro/Entry/Skip/Button",
                            "wait LayerPopup/VanguardLobbyUI/Lobby 5", "wait gone LayerPopup/VanguardLobbyUI/Loading 5",
                            "wait still LayerPopup/VanguardLobbyUI/Lobby"],
        # Matches are not counted; the season's pay comes with the tier climbed.
        "entries": ("ladder", None),
        "record": False,
        # A player switches the lobby's auto battle on and lets the match play, as the lobby offers;
        # the autoplay's drags take the hero over for a while, as a player's touches do. A sitting's
        # worth of matches measures the share won.
        "start": ["tap LayerPopup/VanguardLobbyUI/Lobby/Auto/Toggle", "tap LayerPopup/VanguardLobbyUI/Lobby/Match/Button",
                  "wait GameScene 20"],
        "seeds": 6,
        "outcome": ("LayerPopup/VanguardGameResultUI/Result/Title", "victory"),
        # The match settles its medals and tier as its result screen opens.
        "finish": ["wait tappable LayerPopup/VanguardGameResultUI/Back/Button 20"],
        "settle": ["wait 5"],
    },
    {
        "key": "curtain", "name": "CurtainCall's game", "gate": f"Event:{CURTAIN_CALL}", "paysBy": "season",
        "before": [f"server event-week {CURTAIN_CALL}", "relaunch"], "setup": ["player clear 2003"],
        # A day's login mission pays that day's tickets.
        "open": ["wait tappable LayerUI/LobbyMainUI/EventButtons/LiveEvent 10", "tap LayerUI/LobbyMainUI/EventButtons/LiveEvent",
                 "wait tappable LayerPopup/EventMainUI/Frame/Panel/Tabs/CurtainCall 5",
                 "tap LayerPopup/EventMainUI/Frame/Panel/Tabs/CurtainCall", f"wait {CURTAIN_PAGE}/Board 5"]
                + claim_login_mission() + [f"wait tappable {CURTAIN_PAGE}/Board/PlaySet/Waiting/Start 5"],
        "entries": ("wallet", "CurtainCallCurrency"),
        "record": False,
        "start": [],
        "play": ["curtain-call-play 180"],
        "finish": [],
        "settle": ["wait 2"],
    },
    {
        "key": "raid", "paysBy": "season", "account": "late", "name": "Guild raid", "gate": "Dungeon_GuildRaid", "setup": ["server guild join Ironclad"],
        "open": ["wait tappable LayerHUD/GuildTab 20", "tap LayerHUD/GuildTab", "wait LayerUI/GuildLobbyUI 10",
                 "wait gone LayerServerLoading/ServerLoadingPopupUI 10", "wait still LayerUI/GuildLobbyUI",
                 "tap LayerUI/GuildLobbyUI/Destinations/Raid", "wait LayerPopup/GuildRaidLobbyUI 10",
                 "wait gone LayerServerLoading/ServerLoadingPopupUI 10", "wait LayerPopup/GuildRaidLobbyUI/Start/Free 3"],
        # The day's first battle is free; the next ones cost gems.
        "entries": ("free", 1),
        "start": ["tap LayerPopup/GuildRaidLobbyUI/Start", "wait GameScene 15"],
        "finish": LEAVE_RESULT + ["wait LayerPopup/GuildRaidLobbyUI 30",
                                  "wait gone LayerServerLoading/ServerLoadingPopupUI 10"],
    },
]


def gates_script(out):
    """Writes the level at which the game opens each mode's content."""
    before = [line for m in MODES for line in m.get("before", []) if line != "relaunch"]
    return "\n".join(before + ["relaunch", "account early", f"gates {out} {' '.join(sorted({m['gate'] for m in MODES}))}"]) + "\n"


def script(mode, level, out):
    """One run of the mode, as a drive script writing its wallets to `out`; the account is raised
    to `level`, at which the game opens the mode."""
    kind, where = mode["entries"]
    counter = f" {where}" if kind == "shown" else ""
    if mode.get("account") == "late":
        # The seasonal modes' first-time guides and season entries are played by their own scripts:
        # these runs begin on a grown account, as those do.
        begin = ["account late"] + mode.get("setup", []) + SIGN_IN_AGAIN
    else:
        begin = mode.get("before", []) + ["account early"] + mode.get("setup", []) + [f"reach-level {level}", "lobby", "lobby-quiet 60",
                                                             "spend"]
    title = mode.get("outcome", (None, None))[0]
    outcome = [f"wait {title} 20", f"wallet-record {out} outcome {title}"] if title else []
    lines = (begin + ["wait settled", "lobby-quiet 60", "wait gone LayerServerLoading/ServerLoadingPopupUI 5"]
             + mode["open"] + [f"wallet-record {out} open{counter}"] + mode["start"]
             + mode.get("play", AUTOPLAY)
             + ([f"battle-record {out}"] if mode.get("record", True) else []) + outcome + mode["finish"]
             + mode.get("settle", ["wait settled"]) + [f"wallet-record {out} paid"])
    return "\n".join(lines) + "\n"
