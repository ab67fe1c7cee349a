-- Lioth: keeps to the tip of her reach; lunges from afar, ripostes and vaults up close.
local m = require("Moves")
return {
  reach = 85,
  fromAfar = function(roll, distance)
    if distance < 190 and roll <= 22 then
      m.motion({m.D, m.DF, m.F}, m.JAB, 30)
      return true
    end
    return false
  end,
  upClose = function(roll)
    if roll >= 92 then
      m.motion({m.D, m.DB, m.B}, m.JAB, 26)
      return true
    elseif roll >= 86 then
      m.motion({m.F, m.D, m.DF}, m.SHORT, 36)
      return true
    end
    return false
  end,
}
