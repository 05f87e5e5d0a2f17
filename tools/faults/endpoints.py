#!/usr/bin/env python3
"""Lets the local server fail each endpoint the core game calls, one at a time, in four ways.

A road is a played script under tests/faults/roads/ (the start-up of a new account, receiving the
mail all at once or one mail opened, the lobby's start, the nickname's change, a login linked, a won
first stage, a coupon, the ranking boards with a like, the guild badge of a player in a guild, a
guild founded, managed and left, a leader's handling of members and join requests, a guild found and
joined, a quick join, a member's free donation, discount, missions and shop, chat line, rental,
first raid battle, raid quests, raid buff and raid rankings, a gift box claimed and one sent and a
claim-all, a live event's calendar, the lucky events', the pyramid's and the golden Dozedove's lists
of notable wins and a Dozedove rare win, a conveyor's paid row, the horde dungeon's season entry, an
Ark stage won, the Ark ranking and a settled Ark season claimed, a race tower floor, a punch king
run, a CurtainCall game and its ranking, a pass track and a gem pack bought in the store, the
HalfAnniversary event's kills, claim and notable draw, a duel-mode match won, a duel offer given up
and another redrawn, challenged and won with the leaderboard read, a settled duel season claimed,
the duel shop's chest opened with stones, its store pack bought, an exchange row bought with chaos
coins, its pass's store track bought and the pass's first reward claimed, the duel patrol claimed),
most ending in a relaunch that checks what was kept. For every endpoint that a road calls, and for
every fault, the harness arms the fault on that endpoint where the road says `@FAULT@` and plays
the road:

- refuse: HTTP 503 at once, the server does nothing;
- cut: the server acts, then the connection closes halfway through the reply;
- delay: the server acts, and its reply comes after the client's 15 s time-out;
- rubbish: the server acts, and a proxy's error page comes back instead of the envelope.

The driver answers each Retry-or-Exit prompt of the server client with Retry, after checking that
every stored document still decodes and clearing the fault (`prompts answer`). A pass means: the
road still reaches its end with the wallet and progress it would have had without the fault, the
prompts are the ones the server client gives for that endpoint (one for a request that waits for
the player, none for a silent one), and the stored documents are whole at the end.

Every path that the local server registers is played somewhere: by a road here, or, for those no
road reaches (the guild's operations that no screen calls among them), by `EndpointFaultsTest` in
tests_server, which plays the client's own operation refused, cut and answered with rubbish on two
copies of one store. `--unplayed` lists the paths that neither plays; a run fails while there is one.

Usage: tools/faults/endpoints.py [--build build/dev] [--jobs 3] [--keep DIR] [--road NAME] [--kind KIND]
       [--unplayed] [ENDPOINT ...]
"""
import re
import sys
from concurrent.futures import ThreadPoolExecutor

from harness import ROADS, ROOT, Runs, options, play

# The paths as the families register them, and those the client-layer test plays.
PATH = re.compile(r'"(/[A-Za-z]+/[A-Za-z/_-]+)"')
CLIENT_LAYER = ROOT / "tests" / "server" / "endpoint_faults_test.cpp"
# Paths played neither here nor there, and why.
ELSEWHERE = {
    "/account/withdrawAccount": "LoginTest: a deletion whose reply is cut ends as done",
    "/dev/ban": "a developer's control: no client calls it",
    "/dev/control": "a developer's control: no client calls it",
    "/dev/guild": "a developer's control: no client calls it",
    "/dev/returning": "a developer's control: no client calls it",
    "/dev/revokeToken": "a developer's control: no client calls it",
}

# Past the client's 15 s time-out of one exchange.
LATE_REPLY_MS = 16000
KINDS = {
    "refuse": "refuse",
    "cut": "cut",
    "delay": f"delay {LATE_REPLY_MS}",
    "rubbish": "rubbish",
}

# The endpoints each road calls after its @FAULT@ line, with the Retry-or-Exit prompts the player
# gets when every attempt fails: one for a request that waits for the player, none for a silent
# one, whose caller goes on without it.
ROADS_AND_ENDPOINTS = {
    "start_up": {
        "/server/connInfo": 1,
        "/account/createAccountOrLogin": 1,
        "/account/loginAccountByToken": 1,
        "/server/getServerTime": 1,
        "/server/getBalanceHash": 1,
        "/server/getBalanceData": 1,
        "/gameData/loadAll": 1,
        "/gameData/saveAll": 1,
        "/notice/list": 1,
        "/post/hasUnreadMail": 1,
    },
    "mail": {
        "/post/find": 1,
        "/post/receiveAll": 1,
        "/gameData/saveAll": 1,
    },
    "mail_one": {
        "/post/find": 1,
        "/post/read": 1,
        "/post/receive": 1,
        "/gameData/saveAll": 1,
    },
    "game_start": {
        "/account/sessionCheck": 1,
    },
    "nickname": {
        "/account/updateNickName": 1,
    },
    "account_link": {
        "/account/searchPlatformLoginData": 1,
        "/account/linkOtherPlatformAccount": 1,
        "/gameData/load": 1,
    },
    "stage_clear": {
        "/stage/clear": 1,
        "/gameData/saveAll": 1,
    },
    "coupon": {
        "/coupon/useCoupon": 1,
        "/gameData/saveAll": 1,
    },
    "rankings": {
        "/ranking/getStageRanking": 1,
        "/ranking/likeRankingUser": 1,
        "/gameData/getOtherGamerData": 1,
        "/infinityRanking/getRank": 1,
        "/infinityStage/getRank": 1,
    },
    "guild_badge": {
        "/guild/getMainRedDot": 1,
        "/guild/getMyGuild": 1,
        "/guild/raid/quest/status": 1,
    },
    "guild_donation": {
        "/guild/donation/donate": 1,
    },
    "guild_discount": {
        "/guild/discount/today": 1,
        "/guild/discount/participate": 1,
        "/guild/discount/purchase": 1,
    },
    "guild_missions": {
        "/guild/quest/status": 1,
        "/guild/donation/getDailyDonation": 0,
        "/guild/quest/claimMission": 1,
        "/guild/shop/getCatalog": 0,
        "/guild/shop/buyShopItem": 1,
        "/guild/quest/claimProgress": 1,
    },
    "guild_join": {
        "/guild/listServerGuilds": 1,
        "/guild/searchGuild": 1,
        "/guild/getGuildByUid": 1,
        "/guild/joinGuild": 1,
        "/guild/cancelJoinRequest": 1,
    },
    "guild_quick_join": {
        "/guild/quickJoin": 1,
    },
    "guild_chat": {
        "/guild/chat/getChatList": 1,
        "/guild/chat/sendChat": 1,
    },
    "guild_rental": {
        "/guild/rental/listCandidates": 1,
        "/guild/rental/confirm": 1,
    },
    "guild_create": {
        "/guild/createGuild": 1,
    },
    "guild_management": {
        "/guild/management/updateNotice": 1,
        "/guild/management/updateIntro": 1,
        "/guild/management/updateGuildName": 1,
        "/guild/management/updateGuildIcon": 1,
        "/guild/management/updateJoinType": 1,
    },
    "guild_leave": {
        "/guild/leaveGuild": 1,
    },
    "guild_members": {
        "/guild/management/setMemberRank": 1,
        "/guild/management/kickMember": 1,
        "/guild/management/acceptJoinRequest": 1,
        "/guild/management/rejectJoinRequest": 1,
    },
    "guild_raid": {
        "/guild/raid/enter": 1,
        "/guild/raid/clear": 1,
    },
    "guild_raid_quests": {
        "/guild/raid/quest/claim-all": 1,
    },
    "guild_raid_strengthen": {
        "/guild/raid/buff/strengthen": 1,
    },
    "guild_raid_boards": {
        "/guild/raid/ranking": 1,
        "/guild/getGroupRanking": 0,
    },
    "curtain_call": {
        "/curtaincall/enter": 1,
        "/curtaincall/addPoint": 1,
    },
    "curtain_call_ranking": {
        "/curtaincall/getRank": 1,
    },
    "guild_gift": {
        "/guild/chat/claimGift": 1,
        "/guild/chat/getGiftInfo": 0,
        "/guild/chat/sendGift": 1,
    },
    "guild_gift_claim_all": {
        "/guild/chat/claimGiftMulti": 1,
    },
    "live_event": {
        "/server/getBalanceHash": 1,
        "/server/getBalanceData": 1,
    },
    "lucky_wins": {
        "/luckyroll/getRank": 1,
        "/luckycapsule/getRank": 1,
        "/luckycapsule/record": 1,
    },
    "dozedove_wins": {
        "/luckydraw/getRank": 1,
    },
    "dozedove_rare_win": {
        "/luckydraw/record": 1,
        "/luckydraw/getRank": 0,
    },
    "lucky_minion_wins": {
        "/luckyminion/getRank": 1,
        "/luckyminion/record": 1,
    },
    "burger_pyramid_wins": {
        "/burgerpyramid/getRank": 1,
        "/burgerpyramid/record": 1,
    },
    "horde": {
        "/infinityRanking/enter": 1,
    },
    "ark": {
        "/ark/enter": 1,
    },
    "ark_clear": {
        "/ark/clear": 1,
    },
    "ark_ranking": {
        "/ark/getRank": 1,
    },
    "ark_season_claim": {
        "/ark/resetLastSeasonData": 1,
    },
    "race_tower": {
        "/raceTower/getServerPrize": 1,
        "/raceTower/clear": 1,
    },
    "punch_king": {
        "/punchKing/enter": 1,
        "/punchKing/getRank": 1,
        "/punchKing/clear": 1,
    },
    "pass_track": {
        "/iap/verifyPurchase": 1,
        "/gameData/saveAll": 1,
    },
    "conveyor_paid_row": {
        "/iap/verifyPurchase": 1,
    },
    "shop_gem_pack": {
        "/iap/verifyPurchase": 1,
    },
    "vanguard_match": {
        "/vanguard/enter": 1,
        "/vanguard/loadout/save": 1,
        "/vanguard/match/find": 1,
        "/vanguard/battle/round/clear": 1,
        "/vanguard/battle/result": 1,
    },
    "vanguard_duel": {
        "/vanguard/duel/start": 1,
        "/vanguard/duel/abandon": 1,
        "/vanguard/duel/refresh": 1,
        "/vanguard/duel/confirm": 1,
        "/vanguard/rank": 1,
    },
    "vanguard_season_claim": {
        "/vanguard/resetLastSeasonData": 1,
    },
    "vanguard_chest": {
        "/gameData/saveAll": 1,
    },
    "vanguard_shop_paid": {
        "/iap/verifyPurchase": 1,
        "/gameData/saveAll": 1,
    },
    "vanguard_pass_track": {
        "/iap/verifyPurchase": 1,
        "/gameData/saveAll": 1,
    },
    "vanguard_pass_claim": {
        "/gameData/saveAll": 1,
    },
    "vanguard_exchange": {
        "/gameData/saveAll": 1,
    },
    "vanguard_patrol": {
        "/gameData/saveAll": 1,
    },
    "half_anniversary": {
        "/globalKillCountEvent/find": 1,
        "/globalKillCountEvent/addKillCount": 1,
        "/globalKillCountEvent/claimReward": 1,
        "/globalkillcountdraw/getRank": 1,
        "/globalkillcountdraw/record": 1,
    },
}


def script_for(road, endpoint, kind, prompts):
    text = (ROADS / f"{road}.play").read_text()
    text = text.replace("@FAULT@", f"server fault {endpoint} {KINDS[kind]}")
    return text.replace("@PROMPTS@", f"prompts answered {prompts}")


def run(build, folder, road, endpoint, kind, prompts):
    name = f"{road}{endpoint.replace('/', '_')}_{kind}"
    passed, _, failure = play(build, folder, name, script_for(road, endpoint, kind, prompts))
    return road, endpoint, kind, passed, failure


def unplayed():
    """The registered paths that no road and no client-layer case plays, nor ELSEWHERE names."""
    registered = {path for source in (ROOT / "src" / "localserver").rglob("*.cpp")
                  for path in PATH.findall(source.read_text())}
    played = {endpoint for endpoints in ROADS_AND_ENDPOINTS.values() for endpoint in endpoints}
    played |= set(re.findall(r'\{"(/[A-Za-z]+/[A-Za-z/_-]+)", World::', CLIENT_LAYER.read_text()))
    return sorted(registered - played - set(ELSEWHERE))


def main():
    parser = options(__doc__.splitlines()[0], endpoints="the endpoints to fail (default: all of the roads')")
    parser.add_argument("--road", action="append", choices=sorted(ROADS_AND_ENDPOINTS))
    parser.add_argument("--kind", action="append", choices=sorted(KINDS))
    parser.add_argument("--unplayed", action="store_true", help="list the paths that no round plays, and stop")
    args = parser.parse_args()
    missing = unplayed()
    for path in missing:
        print(f"unplayed  {path}")
    if args.unplayed or missing:
        return 1 if missing else 0
    cases = [(road, endpoint, kind, prompts)
             for road, endpoints in ROADS_AND_ENDPOINTS.items() if not args.road or road in args.road
             for endpoint, prompts in endpoints.items() if not args.endpoints or endpoint in args.endpoints
             for kind in KINDS if not args.kind or kind in args.kind]
    with Runs(args, "endpoint-faults-") as runs:
        with ThreadPoolExecutor(max(1, args.jobs)) as pool:
            results = list(pool.map(lambda each: run(args.build, runs.folder, *each), cases))
        failed = 0
        for road, endpoint, kind, passed, failure in results:
            print(f"{'pass' if passed else 'FAIL'}  {road:12} {endpoint:32} {kind:8} {failure if not passed else ''}")
            failed += not passed
        return runs.summary(f"endpoint faults: {len(results) - failed} passed, {failed} failed", failed > 0)


if __name__ == "__main__":
    sys.exit(main())
