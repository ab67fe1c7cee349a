-- The tag lesson's script: side 1 is a team of two, side 2 a partner who stands still. The first
-- objective is to bring the second fighter in, the second to bring the first one back.

local moves = require("Moves")

local done = { false, false }

local function strike(i)
  if not done[i] then
    done[i] = true
    ui.complete(i, true)
  end
end

local function isPoint(slot)
  local c = getChar(slot)
  return c ~= nil and c.ISPOINT > 0
end

setInit(function()
  moves.reset()
  done = { false, false }
  ui.clearall()
  ui.setmax(2)
  ui.add("TUT_TAG_IN")
  ui.add("TUT_TAG_BACK")
  ui.setinputdisplay("K + K")
  ui.showinput(true)
end)

setUpdate(function()
  if moves.tick() then
    moves.queue(moves.N, 10)
  end
  if isPoint(1) then
    strike(1)
  end
  if done[1] and isPoint(0) then
    strike(2)
  end
  if done[1] and done[2] then
    ui.endmission()
  end
end)
