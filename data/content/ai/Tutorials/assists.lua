-- The assist lesson's script: side 1 is a team of two, side 2 a partner who stands still. The
-- first objective is to call the second fighter in for an assist, the second to hit the partner
-- with it.

local moves = require("Moves")

local done = { false, false }

local function strike(i)
  if not done[i] then
    done[i] = true
    ui.complete(i, true)
  end
end

setInit(function()
  moves.reset()
  done = { false, false }
  ui.clearall()
  ui.setmax(2)
  ui.add("TUT_ASSIST_CALL")
  ui.add("TUT_ASSIST_HIT")
end)

setUpdate(function()
  if moves.tick() then
    moves.queue(moves.N, 10)
  end
  local helper = getChar(1)
  local partner = getChar(3)
  if helper ~= nil and helper:hasTag("AssistCalled") then
    strike(1)
  end
  if done[1] and partner ~= nil and partner.WASHITBYASSIST > 0 then
    strike(2)
  end
  if done[1] and done[2] then
    ui.endmission()
  end
end)
