-- The computer opponent of quick matches, practice, arcade and story. It plays side 2's point:
-- walks in, attacks once in reach, now and then guards, jumps in, throws, or uses the fighter's
-- own specials and super, which each fighter's script (AI/<name>.lua) describes; when hurt, and
-- now and then from afar, it calls a partner in. How well it plays is the rung of the fighter's
-- difficulty ladder that the game's difficulty setting picks (getDifficulty: 0 Sleepwalk to
-- 5 Nightmare). Every choice draws from the computer opponent's own random sequence (random),
-- which the fight seeds, so the same fight plays out the same way again.

local moves = require("Moves")

-- Each fighter's own play, by the hash of its name (the MYNAME slot).
local styles = {}
for _, name in ipairs({"Brasca", "Lioth", "Vesk", "Maelis", "Gordak", "Teodra"}) do
  styles[hash(name)] = require(name)
end

local F, D, B, U, N = moves.F, moves.D, moves.B, moves.U, moves.N
local JAB, FIERCE, SHORT = moves.JAB, moves.FIERCE, moves.SHORT

-- Reach of the plain punch and kick, and a middle ladder, for a fighter without a script.
local plain = {
  reach = 85,
  ladder = moves.ladder({
    reaction   = {36, 24, 16, 10, 6, 3},
    block      = { 5, 20, 40, 60, 78, 92},
    combo      = { 0, 10, 25, 45, 65, 80},
    aggression = {25, 40, 55, 70, 82, 92},
  }),
}

local function jumpIn()
  moves.queue(U, 1)
  moves.queue(N, 9)
  moves.queue(N, 1, SHORT)
  moves.queue(N, 18)
end

-- A normal; at the rung's combo rate the fighter's own special follows it at once.
local function normal(style, rung, dir, button, recovery)
  moves.queue(dir, 1, button)
  if style.combo ~= nil and random(100) <= rung.combo then
    moves.queue(N, 3)
    style.combo()
  else
    moves.queue(N, recovery)
  end
end

local function approach(style, rung, roll, distance, me)
  if roll >= 97 and (me.ASSISTOK or 0) > 0 then
    moves.tagOut()
    return
  end
  -- A cautious rung waits for the other to come, guarding, more often than it walks in.
  if random(100) > rung.aggression then
    moves.queue(random(2) == 1 and B or N, 10)
    return
  end
  if roll <= 6 then
    jumpIn()
    return
  end
  -- A fighter's own moves are one choice in three, so it still walks in, guards and jumps.
  if style.fromAfar ~= nil and random(3) == 1 and style.fromAfar(roll, distance, me) then
    return
  end
  moves.queue(F, 8)
end

local function fightUpClose(style, rung, roll, distance, me)
  if me.LIFEBAR < 2500 and roll <= 10 and (me.ASSISTOK or 0) > 0 then
    moves.tagOut()
  elseif random(300) <= rung.block then
    -- Guard, a third as often as when an attack is seen coming: walking away blocks high and
    -- middle attacks, crouching low and middle ones.
    moves.queue(random(2) == 1 and B or D, 14)
  elseif random(100) > rung.aggression then
    moves.queue(N, 8)
  elseif me.SUPERBAR >= 100 and roll <= 6 then
    moves.super()
  elseif roll >= 96 then
    jumpIn()
  elseif style.upClose ~= nil and random(3) == 1 and style.upClose(roll, distance, me) then
    return
  elseif roll <= 20 then
    normal(style, rung, F, FIERCE, 24)
  elseif roll <= 50 then
    normal(style, rung, N, JAB, 12)
  elseif roll <= 76 then
    normal(style, rung, N, SHORT, 17)
  else
    normal(style, rung, D, SHORT, 20)
  end
end

local function decide()
  local me = getChar(3)
  local foe = getChar(0)
  if me == nil or foe == nil or me.LIFEBAR <= 0 or foe.LIFEBAR <= 0 then
    moves.queue(N, 10)
    return
  end
  local style = styles[me.MYNAME] or plain
  local rung = (style.ladder or plain.ladder)[getDifficulty()] or plain.ladder[2]
  local roll = random(100)
  local distance = math.abs(foe.XPOS - me.XPOS)
  if (me.ENEMYATTACKING or 0) > 0 and distance < 260 and random(100) <= rung.block then
    -- Seen coming: an attack on its way is guarded at the rung's rate.
    moves.queue(random(3) == 1 and D or B, 16)
  elseif distance > (style.reach or plain.reach) then
    approach(style, rung, roll, distance, me)
  else
    fightUpClose(style, rung, roll, distance, me)
  end
  -- The rung's reaction time: frames before the next choice can answer what the other did.
  if rung.reaction > 0 then
    moves.queue(N, rung.reaction)
  end
end

setInit(function()
  moves.reset()
end)

setUpdate(function()
  -- The controller plays one queued input a frame, before this runs.
  if moves.tick() then
    decide()
  end
end)
