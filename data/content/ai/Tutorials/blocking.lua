-- The blocking lesson's script: it plays side 2, a partner who steps in and throws a punch now and
-- then, and keeps the objective list. Holding back blocks; each objective is struck as it is done
-- and the lesson ends once both are.

local moves = require("Moves")

local blocks = 0
local wasBlocking = false
local objectives = require("Tutorials/Objectives")({ "TUT_BLOCK_ONE", "TUT_BLOCK_THREE" }, "B")

setInit(function()
  moves.reset()
  blocks = 0
  wasBlocking = false
  objectives.reset()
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
    objectives.strike(1)
  end
  if blocks >= 3 then
    objectives.strike(2)
  end
  objectives.endWhenAllDone()
end)
