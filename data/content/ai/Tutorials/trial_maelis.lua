-- Maelis's second trial: a light punch that combos into a special move. It plays side 2, a
-- partner who stands still, and keeps the objective list: each step is struck as the combo
-- reaches it, and the trial ends once the combo has both hits.

local moves = require("Moves")

local steps = { "ML_Punch", "ML_Maelis_Orb" }
local done = {}

setInit(function()
  moves.reset()
  done = {}
  ui.clearall()
  ui.setmax(#steps)
  for _, key in ipairs(steps) do
    ui.add(key)
  end
  ui.setinputdisplay("P, D, DF, F + P")
  ui.showinput(true)
end)

setUpdate(function()
  if moves.tick() then
    moves.queue(moves.N, 10)
  end
  local me = getChar(0)
  if me == nil then
    return
  end
  -- A dropped combo starts the list over.
  local hits = me.MYCOMBOCOUNT
  for i = 1, #steps do
    local reached = hits >= i
    if reached ~= (done[i] == true) then
      done[i] = reached
      ui.complete(i, reached)
    end
  end
  if hits >= #steps then
    ui.endmission()
  end
end)
