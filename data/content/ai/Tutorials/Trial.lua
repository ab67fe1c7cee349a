-- What every combo trial does, for the trial scripts to require: it plays side 2, a partner who
-- stands still, and keeps the objective list. Each step is struck as the combo reaches it, a
-- dropped combo starts the list over, and the trial ends once the combo has every hit.
--   require("Tutorials/Trial")(steps, inputDisplay)
-- steps: the objectives' text keys in combo order; inputDisplay: the motion shown to the player.

local moves = require("Moves")

return function(steps, inputDisplay)
  local done = {}

  setInit(function()
    moves.reset()
    done = {}
    ui.clearall()
    ui.setmax(#steps)
    for _, key in ipairs(steps) do
      ui.add(key)
    end
    ui.setinputdisplay(inputDisplay)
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
end
