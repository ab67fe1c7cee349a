-- Maelis: a zoner; throws orbs from afar and wards off whoever comes close.
local m = require("Moves")
return {
  -- Difficulty ladder, Sleepwalk to Nightmare (see Moves.ladder).
  ladder = m.ladder({
    reaction   = {40, 28, 18, 11, 7, 4},
    block      = { 8, 24, 44, 64, 80, 94},
    combo      = { 0,  8, 20, 36, 55, 70},
    aggression = {18, 30, 42, 55, 68, 80},
  }),
  -- The special a combo ends in: the ward.
  combo = function()
    m.motion({m.D, m.DB, m.B}, m.JAB, 30)
  end,
  reach = 90,
  fromAfar = function(roll, distance)
    if roll <= 45 then
      m.motion({m.D, m.DF, m.F}, m.JAB, 34)
      return true
    elseif roll <= 55 then
      m.motion({m.D, m.DF, m.F}, m.SHORT, 34)
      return true
    elseif roll <= 70 then
      m.queue(m.B, 10)
      return true
    end
    return false
  end,
  upClose = function(roll)
    if roll >= 84 then
      m.motion({m.D, m.DB, m.B}, m.JAB, 30)
      return true
    end
    return false
  end,
}
