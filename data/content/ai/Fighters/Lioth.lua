-- Lioth: keeps to the tip of her reach; lunges from afar, ripostes and vaults up close.
local m = require("Moves")
return {
  -- Difficulty ladder, Sleepwalk to Nightmare (see Moves.ladder).
  ladder = m.ladder({
    reaction   = {38, 26, 17, 10, 6, 3},
    block      = { 8, 24, 44, 64, 80, 94},
    combo      = { 0,  8, 22, 40, 60, 75},
    aggression = {20, 34, 48, 62, 75, 86},
  }),
  -- The special a combo ends in: the lunge.
  combo = function()
    m.motion({m.D, m.DF, m.F}, m.JAB, 30)
  end,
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
