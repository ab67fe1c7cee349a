-- Maelis: a zoner; throws orbs from afar and wards off whoever comes close.
local m = require("Moves")
return {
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
