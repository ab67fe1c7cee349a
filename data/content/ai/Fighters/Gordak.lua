-- Gordak: a grappler; walks in guarded and throws, with the command throw most of all.
local m = require("Moves")
return {
  -- Difficulty ladder, Sleepwalk to Nightmare (see Moves.ladder).
  ladder = m.ladder({
    reaction   = {40, 28, 18, 11, 7, 4},
    block      = { 4, 18, 36, 55, 72, 88},
    combo      = { 0,  8, 20, 36, 55, 70},
    aggression = {24, 38, 52, 66, 78, 90},
  }),
  -- The special a combo ends in: the shoulder.
  combo = function()
    m.motion({m.D, m.DB, m.B}, m.JAB, 30)
  end,
  reach = 80,
  fromAfar = function(roll, distance)
    if distance < 170 and roll <= 14 then
      m.motion({m.D, m.DF, m.F}, m.SHORT, 36)
      return true
    elseif distance < 150 and roll <= 22 then
      m.motion({m.D, m.DB, m.B}, m.JAB, 30)
      return true
    end
    return false
  end,
  upClose = function(roll)
    if roll >= 70 then
      m.motion({m.F, m.DF, m.D, m.DB, m.B}, m.JAB, 40)
      return true
    elseif roll >= 60 then
      m.queue(m.F, 1, m.FIERCE)
      m.queue(m.N, 24)
      return true
    end
    return false
  end,
}
