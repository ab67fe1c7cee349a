-- Gordak: a grappler; walks in guarded and throws, with the command throw most of all.
local m = require("Moves")
return {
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
