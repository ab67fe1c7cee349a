-- Every fighter's first trial: three light punches landed on a partner who stands still (side 2).
-- Each blow that takes life from the partner strikes the next objective; the trial ends once all
-- three are.

local moves = require("Moves")

local landed = 0
local lastLife = nil
local objectives = require("Tutorials/Objectives")({ "ML_Punch", "ML_Punch", "ML_Punch" }, "wp -> wp -> wp")

setInit(function()
  moves.reset()
  landed = 0
  lastLife = nil
  objectives.reset()
end)

setUpdate(function()
  if moves.tick() then
    moves.queue(moves.N, 10)
  end
  local partner = getChar(3)
  if partner == nil then
    return
  end
  local life = partner.LIFEBAR
  if lastLife ~= nil and life < lastLife then
    landed = landed + 1
    objectives.strike(math.min(landed, 3))
  end
  lastLife = life
  objectives.endWhenAllDone()
end)
