-- Teodra: a charge fighter; waits crouched or back, then throws crescents and rolls in.
local m = require("Moves")
return {
  -- Difficulty ladder, Sleepwalk to Nightmare (see Moves.ladder).
  ladder = m.ladder({
    reaction   = {38, 26, 17, 10, 6, 3},
    block      = { 8, 24, 44, 64, 80, 94},
    combo      = { 0,  8, 22, 40, 58, 72},
    aggression = {20, 34, 48, 62, 75, 86},
  }),
  -- Her specials need a charge, so her combo ends in a sweep instead.
  combo = function()
    m.queue(m.D, 1, m.SHORT)
    m.queue(m.D, 20)
  end,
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
