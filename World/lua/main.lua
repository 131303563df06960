-- The game's main script: the names the game core reads or calls. Memory and score kinds are registered with
-- the game when it offers the registering functions; until then each kind's ID is 0, which the core reads as
-- "no such kind".

core = core or {}
core.person = core.person or {}
core.unity = core.unity or {}
core.user = core.user or {}
core.scout = core.scout or {}
core.physio = core.physio or {}
core.coach = core.coach or {}

-- How far a player's overall value follows his team's unity: 0 not at all, 1 fully.
core.unity.gUnityPlayerOverallAdjuster = 0.25

-- A person's age in words for the people screens ("i>s": the person's ID in, the text out).
function core.person.cKT_Person_AgeDescription(id)
    local age = cKT_Person_GetAge and cKT_Person_GetAge(id)
    if type(age) ~= "number" then return "" end
    if age < 21 then return "Young" end
    if age < 29 then return "In his prime" end
    if age < 33 then return "Experienced" end
    return "Veteran"
end

local memory_value_words = { [0] = "ZFLOAT", [1] = "Z32", [2] = "ZU32" }

local function memory_kind(name, value_type, days, single)
    if cKT_Memory_Register then
        return cKT_Memory_Register(name, memory_value_words[value_type], days, single) or 0
    end
    return 0
end

local function score_kind(name, category, points)
    if cKT_Score_Register then return cKT_Score_Register(category, name, points) or 0 end
    return 0
end

-- Memory kinds: what a person remembers (value types: 0 float, 1 signed, 2 unsigned), for how many days, and
-- whether a person holds one memory of the kind at most.
gMemoryTable = {
    person = {
        OP_Contract_Salary = memory_kind("OP_Contract_Salary", 1, 28, true),
        OP_BiggerClub = memory_kind("OP_BiggerClub", 1, 56, true),
        OP_Usage = memory_kind("OP_Usage", 0, 7, true),
        OP_Facility_Repair = memory_kind("OP_Facility_Repair", 0, 14, true),
    },
    player = {
        OP_MatchInv = memory_kind("OP_MatchInv", 0, 21, false),
    },
    coach = {
        OP_unity_positional = memory_kind("OP_unity_positional", 0, 28, true),
        OP_unity_styleofplay = memory_kind("OP_unity_styleofplay", 0, 28, true),
        OP_unity_tactic = memory_kind("OP_unity_tactic", 0, 28, true),
        OP_unity_timeatclub = memory_kind("OP_unity_timeatclub", 0, 28, true),
    },
    chairman = {
        OP_MatchPerf_League = memory_kind("OP_MatchPerf_League", 0, 28, false),
        OP_MatchPerf_Cup = memory_kind("OP_MatchPerf_Cup", 0, 28, false),
        OP_MatchPerf_Europe = memory_kind("OP_MatchPerf_Europe", 0, 28, false),
        OP_Finance = memory_kind("OP_Finance", 0, 28, true),
        OP_PlayerQuality = memory_kind("OP_PlayerQuality", 0, 56, true),
    },
}

-- What a player remembers of a rejected contract or a bid for him that came to nothing, for two months.
for _, deal in ipairs({ "Contract_Apps", "Contract_BiggerClub", "Contract_Free", "Contract_Listed",
                        "Contract_Normal", "Contract_Renew", "Club_Buy_Apps", "Club_Buy_BiggerClub",
                        "Club_Buy_Listed", "Club_Buy_Normal", "Club_LoanIn_Listed", "Club_LoanIn_Normal" }) do
    for _, outcome in ipairs({ "Rej_Cancelled", "Rej_Insulting_Offer" }) do
        local name = deal .. "_" .. outcome
        gMemoryTable.player[name] = memory_kind(name, 1, 56, true)
    end
end
gMemoryTable.player.Contract_Renew_Rej_Just_Signed = memory_kind("Contract_Renew_Rej_Just_Signed", 1, 56, true)
gMemoryTable.player.Contract_Renew_Rej_Leave_At_End = memory_kind("Contract_Renew_Rej_Leave_At_End", 1, 56, true)
-- The wish to move to a bigger club is one kind, whichever table names it.
gMemoryTable.player.OP_BiggerClub = gMemoryTable.person.OP_BiggerClub

-- The weights of the morale reactions, and how much must happen before each is felt.
gAdjusters = {
    morale = {
        player = { BiggerClub = -12, Contract_Salary = -4, MatchInv = 6, Contract_Renew_Rej_Just_Signed = -3 },
        person = { Usage = 4, Facility_Repair = -5 },
        coach = { unity_positional = 5, unity_styleofplay = 5, unity_tactic = 5, unity_timeatclub = 3 },
        -- An away result counts for more: the strength ratio of an away match is scaled by matchperf_ha_scaler.
        chairman = { matchperf_league = 6, matchperf_cup = 4, matchperf_europe = 8, matchperf_ha_scaler = 1.25,
                     finance = 5, player_quality = 4 },
    },
    tolerance = {
        player = { BiggerClub = 10, Contract_Salary = 250 },
        person = { Facility_Repair = 0.2 },
        coach = { unity_positional = 0.1, unity_styleofplay = 0.1, unity_tactic = 0.1, unity_timeatclub = 0.1 },
    },
}

-- Score kinds of the manager's career: category (1 match, 2 staff, 3 facility) and points.
gScoreTable = {
    match = {
        win = score_kind("match.win", 1, 3),
        draw = score_kind("match.draw", 1, 1),
        win_league = score_kind("match.win_league", 1, 100),
        win_promotion = score_kind("match.win_promotion", 1, 60),
        win_eurocup1 = score_kind("match.win_eurocup1", 1, 150),
        win_eurocup2 = score_kind("match.win_eurocup2", 1, 90),
        win_domcup1 = score_kind("match.win_domcup1", 1, 50),
    },
    staff = {
        levelup = score_kind("staff.levelup", 2, 10),
        mom = score_kind("staff.mom", 2, 15),
        moy = score_kind("staff.moy", 2, 40),
    },
    facility = {
        buildcomp = score_kind("facility.buildcomp", 3, 20),
    },
}

-- A new user has joined the game; nothing of his needs setting up by script yet.
function core.user.Initialise()
end

-- A career begins without a saved game, before the new manager's first contract is agreed; nothing needs
-- setting up by script yet.
function core.KickStart_NoLoad()
end

-- A staff member's weekly salary demand ("ii>i": his ID and the asking club's ID or 0 in, the demand out):
-- the role's base with up to half again, fixed for the person, on the game's money steps when it offers them.
local function salary_demand(base, id)
    local demand = base * (1 + (id % 97) / 192)
    if cRoundValue then demand = cRoundValue(demand) end
    return math.floor(demand)
end

function core.scout.cKT_Scout_GetSalaryDemand(id, club)
    return salary_demand(1500, id)
end

function core.physio.cKT_Physio_GetSalaryDemand(id, club)
    return salary_demand(2000, id)
end

function core.coach.cKT_Coach_GetSalaryDemand(id, club)
    return salary_demand(3000, id)
end
