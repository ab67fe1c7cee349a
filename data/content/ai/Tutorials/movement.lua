-- The first lesson's script: it plays side 2 (a partner who only stands and watches) and keeps
-- the objective list. Player 1 walks toward the partner, walks back and jumps; each objective is
-- struck as it is done, and the lesson ends once all three are.

local moves = require("Moves")

local start = nil
local farthest = nil
local done = { false, false, false }

local function strike(i)
  if not done[i] then
    done[i] = true
    ui.complete(i, true)
  end
end

setInit(function()
  moves.reset()
  start = nil
  done = { false, false, false }
  ui.clearall()
  ui.setmax(3)
  ui.add("TUT_MOVE_FORWARD")
  ui.add("TUT_MOVE_BACK")
  ui.add("TUT_MOVE_JUMP")
end)

setUpdate(function()
  if moves.tick() then
    moves.queue(moves.N, 10)
  end
  local me = getChar(0)
  local partner = getChar(3)
  if me == nil or partner == nil then
    return
  end
  if start == nil then
    start = { x = me.XPOS, y = me.YPOS }
    farthest = me.XPOS
  end
  -- Toward the partner, wherever the two stand.
  local toward = partner.XPOS >= start.x and 1 or -1
  if (me.XPOS - start.x) * toward > 32 then
    strike(1)
  end
  if done[1] then
    if (me.XPOS - farthest) * toward > 0 then
      farthest = me.XPOS
    end
    if (farthest - me.XPOS) * toward > 32 then
      strike(2)
    end
  end
  if math.abs(me.YPOS - start.y) > 30 then
    strike(3)
  end
  if done[1] and done[2] and done[3] then
    ui.endmission()
  end
end)
