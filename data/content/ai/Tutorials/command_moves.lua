-- The special-moves lesson's script: it plays side 2, a partner who stands still, and keeps the
-- objective list. A special move hits harder than any single punch or kick (a throw aside), so a
-- blow that takes at least that much life from the partner counts as one.

local moves = require("Moves")

-- Less than the lightest special and more than the heaviest punch or kick.
local SPECIAL_DAMAGE = 850

local landed = 0
local lastLife = nil
local done = { false, false }

local function strike(i)
  if not done[i] then
    done[i] = true
    ui.complete(i, true)
  end
end

setInit(function()
  moves.reset()
  landed = 0
  lastLife = nil
  done = { false, false }
  ui.clearall()
  ui.setmax(2)
  ui.add("TUT_SPECIAL_ONE")
  ui.add("TUT_SPECIAL_TWO")
  ui.setinputdisplay("D, DF, F + P")
  ui.showinput(true)
end)

setUpdate(function()
  if moves.tick() then
    moves.queue(moves.N, 10)
  end
  local partner = getChar(3)
  if partner == nil then
    return
  end
  local life = partner.LIFEBAR
  if lastLife ~= nil and lastLife - life >= SPECIAL_DAMAGE and partner.THROWN == 0 then
    landed = landed + 1
  end
  lastLife = life
  if landed >= 1 then
    strike(1)
  end
  if landed >= 2 then
    strike(2)
  end
  if done[1] and done[2] then
    ui.endmission()
  end
end)
