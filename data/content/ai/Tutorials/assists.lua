-- The assist lesson's script: side 1 is a team of two, side 2 a partner who stands still. The
-- first objective is to call the second fighter in for an assist, the second to hit the partner
-- with it.

local moves = require("Moves")

local objectives = require("Tutorials/Objectives")({ "TUT_ASSIST_CALL", "TUT_ASSIST_HIT" })

setInit(function()
  moves.reset()
  objectives.reset()
end)

setUpdate(function()
  if moves.tick() then
    moves.queue(moves.N, 10)
  end
  local helper = getChar(1)
  local partner = getChar(3)
  if helper ~= nil and helper:hasTag("AssistCalled") then
    objectives.strike(1)
  end
  if objectives.done(1) and partner ~= nil and partner.WASHITBYASSIST > 0 then
    objectives.strike(2)
  end
  objectives.endWhenAllDone()
end)
