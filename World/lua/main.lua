-- The game's main script: the names the game core reads or calls. Memory and score kinds are registered with
-- the game when it offers the registering functions; until then each kind's ID is 0, which the core reads as
-- "no such kind".

core = core or {}
core.person = core.person or {}
core.unity = core.unity or {}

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

local function memory_kind(name, value_type, days, single)
    if cKT_Memory_Register then return cKT_Memory_Register(name, value_type, days, single) or 0 end
    return 0
end

local function score_kind(name, category, points)
    if cKT_Score_Register then return cKT_Score_Register(name, category, points) or 0 end
    return 0
end

-- Memory kinds: what a person remembers (value types: 0 float, 1 signed, 2 unsigned), for how many days, and
-- whether a person holds one memory of the kind at most.
gMemoryTable = {
    person = {
        OP_Contract_Salary = memory_kind("OP_Contract_Salary", 1, 28, true),
        OP_BiggerClub = memory_kind("OP_BiggerClub", 1, 56, true),
    },
    player = {
        OP_MatchInv = memory_kind("OP_MatchInv", 0, 21, false),
    },
    coach = {
        OP_unity_positional = memory_kind("OP_unity_positional", 0, 28, true),
    },
}
-- The wish to move to a bigger club is one kind, whichever table names it.
gMemoryTable.player.OP_BiggerClub = gMemoryTable.person.OP_BiggerClub

-- The weights of the morale reactions, and how much must happen before each is felt.
gAdjusters = {
    morale = {
        player = { BiggerClub = -12, Contract_Salary = -4, MatchInv = 6 },
        coach = { unity_positional = 5 },
    },
    tolerance = {
        player = { BiggerClub = 10, Contract_Salary = 250 },
        coach = { unity_positional = 0.1 },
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
