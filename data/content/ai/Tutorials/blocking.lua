-- The blocking lesson's script: it plays side 2, a partner who steps in and throws a punch now and
-- then, and keeps the objective list. Holding back blocks; each objective is struck as it is done
-- and the lesson ends once both are.

local moves = require("Moves")

local blocks = 0
local wasBlocking = false
local done = { false, false }

local function strike(i)
  if not done[i] then
    done[i] = true
    ui.complete(i, true)
  end
end

setInit(function()
  moves.reset()
  blocks = 0
  wasBlocking = false
  done = { false, false }
  ui.clearall()
  ui.setmax(2)
  ui.add("TUT_BLOCK_ONE")
  ui.add("TUT_BLOCK_THREE")
  ui.setinputdisplay("B")
  ui.showinput(true)
end)

setUpdate(function()
  if moves.tick() then
    -- A step in, a punch, then a pause long enough to see the block end.
    moves.queue(moves.F, 20)
    moves.queue(moves.N, 1, moves.JAB)
    moves.queue(moves.N, 70)
  end
  local me = getChar(0)
  if me == nil then
    return
  end
  -- Each block counts once, when the guard goes up.
  local blocking = me:hasTag("Blockstun")
  if blocking and not wasBlocking then
    blocks = blocks + 1
  end
  wasBlocking = blocking
  if blocks >= 1 then
    strike(1)
  end
  if blocks >= 3 then
    strike(2)
  end
  if done[1] and done[2] then
    ui.endmission()
  end
end)
