-- Teodra: a charge fighter; waits crouched or back, then throws crescents and rolls in.
local m = require("Moves")
return {
  reach = 85,
  fromAfar = function(roll, distance)
    if roll <= 30 then
      m.charge(m.B, m.F, m.JAB, 30)
      return true
    elseif distance < 170 and roll <= 42 then
      m.charge(m.B, m.F, m.SHORT, 26)
      return true
    end
    return false
  end,
  upClose = function(roll)
    if roll >= 88 then
      m.charge(m.D, m.U, m.SHORT, 36)
      return true
    end
    return false
  end,
}
