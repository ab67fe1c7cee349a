-- Vesk: rushdown; closes the gap with dash punches and slides, and rarely stops attacking.
local m = require("Moves")
return {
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
