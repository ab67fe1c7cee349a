-- The computer opponent of quick matches and practice. It plays side 2's point: walks in,
-- attacks once in reach, now and then guards, jumps in, throws, or uses the fighter's own
-- specials and super, which each fighter's script (AI/<name>.lua) describes; when hurt, and now
-- and then from afar, it calls a partner in. Every choice draws
-- from the computer opponent's own random sequence (random), which the fight seeds, so the same
-- fight plays out the same way again.

local moves = require("Moves")

-- Each fighter's own play, by the hash of its name (the MYNAME slot).
local styles = {}
for _, name in ipairs({"Brasca", "Lioth", "Vesk", "Maelis", "Gordak", "Teodra"}) do
  styles[hash(name)] = require(name)
end

local F, D, B, U, N = moves.F, moves.D, moves.B, moves.U, moves.N
local JAB, FIERCE, SHORT = moves.JAB, moves.FIERCE, moves.SHORT

-- Reach of the plain punch and kick, for a fighter without a script of its own.
local plain = { reach = 85 }

local function jumpIn()
  moves.queue(U, 1)
  moves.queue(N, 9)
  moves.queue(N, 1, SHORT)
  moves.queue(N, 18)
end

local function approach(style, roll, distance, me)
  if roll >= 97 and (me.ASSISTOK or 0) > 0 then
    moves.tagOut()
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
  if roll <= 88 then
    moves.queue(F, 8)
  else
    moves.queue(N, 6)
  end
end

local function fightUpClose(style, roll, distance, me)
  if me.LIFEBAR < 2500 and roll <= 10 and (me.ASSISTOK or 0) > 0 then
    moves.tagOut()
  elseif roll <= 18 then
    -- Guard: walking away blocks high and middle attacks, crouching low and middle ones.
    moves.queue(random(2) == 1 and B or D, 14)
  elseif me.SUPERBAR >= 100 and roll <= 21 then
    moves.super()
  elseif roll >= 96 then
    jumpIn()
  elseif style.upClose ~= nil and random(3) == 1 and style.upClose(roll, distance, me) then
    return
  elseif roll <= 26 then
    moves.queue(F, 1, FIERCE)
    moves.queue(N, 24)
  elseif roll <= 52 then
    moves.queue(N, 1, JAB)
    moves.queue(N, 12)
  elseif roll <= 76 then
    moves.queue(N, 1, SHORT)
    moves.queue(N, 17)
  else
    moves.queue(D, 1, SHORT)
    moves.queue(D, 20)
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
  local roll = random(100)
  local distance = math.abs(foe.XPOS - me.XPOS)
  if distance > (style.reach or plain.reach) then
    approach(style, roll, distance, me)
  else
    fightUpClose(style, roll, distance, me)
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
