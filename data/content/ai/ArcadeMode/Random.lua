-- The computer opponent of quick matches and practice. It plays side 2's point: walks in,
-- attacks once in reach, now and then guards or jumps in. Every choice draws from the computer
-- opponent's own random sequence (random), which the fight seeds, so the same fight plays out
-- the same way again.

-- Directions, relative to the way the fighter faces, and buttons.
local F, D, B, U, N = 0, 2, 4, 6, 8
local JAB, SHORT = 0, 3

-- Distance at which a punch or a kick reaches the opponent.
local REACH = 85

-- Frames of input already queued and not yet played.
local busy = 0

local function queue(dir, frames, button)
  if button ~= nil then
    addInput(dir, button)
  else
    addInput(dir)
  end
  for _ = 2, frames do
    addInput(dir)
  end
  busy = busy + frames
end

local function jumpIn()
  queue(U, 1)
  queue(N, 9)
  queue(N, 1, SHORT)
  queue(N, 18)
end

local function approach(roll)
  if roll <= 6 then
    jumpIn()
  elseif roll <= 88 then
    queue(F, 8)
  else
    queue(N, 6)
  end
end

local function fightUpClose(roll)
  if roll <= 18 then
    -- Guard: walking away blocks high and middle attacks, crouching low and middle ones.
    queue(random(2) == 1 and B or D, 14)
  elseif roll <= 52 then
    queue(N, 1, JAB)
    queue(N, 12)
  elseif roll <= 78 then
    queue(N, 1, SHORT)
    queue(N, 17)
  elseif roll <= 92 then
    queue(D, 1, SHORT)
    queue(D, 20)
  else
    jumpIn()
  end
end

local function decide()
  local me = getChar(3)
  local foe = getChar(0)
  if me == nil or foe == nil or me.LIFEBAR <= 0 or foe.LIFEBAR <= 0 then
    queue(N, 10)
    return
  end
  local roll = random(100)
  if math.abs(foe.XPOS - me.XPOS) > REACH then
    approach(roll)
  else
    fightUpClose(roll)
  end
end

setInit(function()
  busy = 0
end)

setUpdate(function()
  -- The controller plays one queued input a frame, before this runs.
  if busy > 0 then
    busy = busy - 1
  end
  if busy == 0 then
    decide()
  end
end)
