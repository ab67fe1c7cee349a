-- Brasca: an all-rounder; hammers in from mid range, uppercuts jumps, spins up close.
local m = require("Moves")
return {
  -- Difficulty ladder, Sleepwalk to Nightmare (see Moves.ladder).
  ladder = m.ladder({
    reaction   = {36, 24, 16, 10, 6, 3},
    block      = { 5, 20, 40, 60, 78, 92},
    combo      = { 0, 10, 25, 45, 65, 80},
    aggression = {25, 40, 55, 70, 82, 92},
  }),
  -- The special a combo ends in: the hammer.
  combo = function()
    m.motion({m.D, m.DF, m.F}, m.JAB, 30)
  end,
  reach = 85,
  fromAfar = function(roll, distance)
    if distance < 160 and roll <= 18 then
      m.motion({m.D, m.DF, m.F}, m.JAB, 30)
      return true
    end
    return false
  end,
  upClose = function(roll)
    if roll >= 93 then
      m.motion({m.F, m.D, m.DF}, m.JAB, 36)
      return true
    elseif roll >= 86 then
      m.motion({m.D, m.DB, m.B}, m.SHORT, 28)
      return true
    end
    return false
  end,
}
