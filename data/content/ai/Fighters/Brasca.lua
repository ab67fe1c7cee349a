-- Brasca: an all-rounder; hammers in from mid range, uppercuts jumps, spins up close.
local m = require("Moves")
return {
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
