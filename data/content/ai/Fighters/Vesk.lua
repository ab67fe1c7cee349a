-- Vesk: rushdown; closes the gap with dash punches and slides, and rarely stops attacking.
local m = require("Moves")
return {
  -- Difficulty ladder, Sleepwalk to Nightmare (see Moves.ladder).
  ladder = m.ladder({
    reaction   = {34, 22, 14,  8, 5, 2},
    block      = { 3, 15, 32, 50, 68, 84},
    combo      = { 0, 12, 30, 50, 70, 85},
    aggression = {30, 46, 62, 76, 88, 95},
  }),
  -- The special a combo ends in: the dash punch.
  combo = function()
    m.motion({m.D, m.DF, m.F}, m.JAB, 24)
  end,
  reach = 80,
  fromAfar = function(roll, distance)
    if distance < 200 and roll <= 30 then
      m.motion({m.D, m.DF, m.F}, m.JAB, 24)
      return true
    elseif distance < 180 and roll <= 40 then
      m.motion({m.D, m.DB, m.B}, m.SHORT, 26)
      return true
    end
    return false
  end,
  upClose = function(roll)
    if roll >= 90 then
      m.motion({m.F, m.D, m.DF}, m.SHORT, 34)
      return true
    elseif roll <= 12 then
      m.queue(m.N, 1, m.JAB)
      m.queue(m.N, 8)
      m.queue(m.N, 1, m.SHORT)
      m.queue(m.N, 14)
      return true
    end
    return false
  end,
}
