-- The special-moves lesson's script: it plays side 2, a partner who stands still, and keeps the
-- objective list. A special move hits harder than any single punch or kick (a throw aside), so a
-- blow that takes at least that much life from the partner counts as one.

local moves = require("Moves")

-- Less than the lightest special and more than the heaviest punch or kick.
local SPECIAL_DAMAGE = 850

local landed = 0
local lastLife = nil
local objectives = require("Tutorials/Objectives")({ "TUT_SPECIAL_ONE", "TUT_SPECIAL_TWO" }, "D, DF, F + P")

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
  if lastLife ~= nil and lastLife - life >= SPECIAL_DAMAGE and partner.THROWN == 0 then
    landed = landed + 1
  end
  lastLife = life
  if landed >= 1 then
    objectives.strike(1)
  end
  if landed >= 2 then
    objectives.strike(2)
  end
  objectives.endWhenAllDone()
end)
