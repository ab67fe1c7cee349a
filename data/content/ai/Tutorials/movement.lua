-- The first lesson's script: it plays side 2 (a partner who only stands and watches) and keeps
-- the objective list. Player 1 walks toward the partner, walks back and jumps; each objective is
-- struck as it is done, and the lesson ends once all three are.

local moves = require("Moves")

local start = nil
local farthest = nil
local objectives = require("Tutorials/Objectives")({ "TUT_MOVE_FORWARD", "TUT_MOVE_BACK", "TUT_MOVE_JUMP" })

setInit(function()
  moves.reset()
  start = nil
  objectives.reset()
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
    objectives.strike(1)
  end
  if objectives.done(1) then
    if (me.XPOS - farthest) * toward > 0 then
      farthest = me.XPOS
    end
    if (farthest - me.XPOS) * toward > 32 then
      objectives.strike(2)
    end
  end
  if math.abs(me.YPOS - start.y) > 30 then
    objectives.strike(3)
  end
  objectives.endWhenAllDone()
end)
