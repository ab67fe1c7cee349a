-- The tag lesson's script: side 1 is a team of two, side 2 a partner who stands still. The first
-- objective is to bring the second fighter in, the second to bring the first one back.

local moves = require("Moves")

local objectives = require("Tutorials/Objectives")({ "TUT_TAG_IN", "TUT_TAG_BACK" }, "K + K")

local function isPoint(slot)
  local c = getChar(slot)
  return c ~= nil and c.ISPOINT > 0
end

setInit(function()
  moves.reset()
  objectives.reset()
end)

setUpdate(function()
  if moves.tick() then
    moves.queue(moves.N, 10)
  end
  if isPoint(1) then
    objectives.strike(1)
  end
  if objectives.done(1) and isPoint(0) then
    objectives.strike(2)
  end
  objectives.endWhenAllDone()
end)
