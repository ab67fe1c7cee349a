-- Shared input queue and command motions of the computer opponent's scripts. Directions are
-- relative to the way the fighter faces; one queued input is played per frame.
local moves = {}

moves.F, moves.DF, moves.D, moves.DB, moves.B, moves.UB, moves.U, moves.UF, moves.N =
  0, 1, 2, 3, 4, 5, 6, 7, 8
moves.JAB, moves.STRONG, moves.FIERCE, moves.SHORT, moves.FORWARD = 0, 1, 2, 3, 4

-- Frames of input already queued and not yet played.
local busy = 0

function moves.reset()
  busy = 0
end

-- Counts one played frame down; true once the queue is empty.
function moves.tick()
  if busy > 0 then
    busy = busy - 1
  end
  return busy == 0
end

-- `dir` for `frames` frames, the first with the buttons given (none, one or more at once).
function moves.queue(dir, frames, ...)
  addInput(dir, ...)
  for _ = 2, frames do
    addInput(dir)
  end
  busy = busy + frames
end

-- A command motion: each direction for one frame, the last with the button, then `wait` frames.
function moves.motion(dirs, button, wait)
  for i = 1, #dirs - 1 do
    moves.queue(dirs[i], 1)
  end
  moves.queue(dirs[#dirs], 1, button)
  moves.queue(moves.N, wait)
end

-- Holds `first` long enough to charge, then `second` with the button.
function moves.charge(first, second, button, wait)
  moves.queue(first, 46)
  moves.queue(second, 1, button)
  moves.queue(moves.N, wait)
end

-- Calls the first partner in: two kicks at once.
function moves.tagOut()
  moves.queue(moves.N, 1, moves.SHORT, moves.FORWARD)
  moves.queue(moves.N, 30)
end

-- The super every fighter shares: a double quarter circle forward and a punch.
function moves.super()
  moves.motion({moves.D, moves.DF, moves.F, moves.D, moves.DF, moves.F}, moves.JAB, 50)
end

-- A difficulty ladder from its columns, one value per difficulty from Sleepwalk (0) to
-- Nightmare (5): reaction (frames of hesitation after each choice), block (percent of attacks
-- seen coming that are guarded; a third of that up close when none is), combo (percent of normals followed at once by the fighter's special) and
-- aggression (percent of choices that go forward or attack rather than wait). The result is
-- indexed by difficulty: ladder[2] is the Normal rung.
function moves.ladder(columns)
  local rungs = {}
  for level = 0, 5 do
    rungs[level] = {
      reaction = columns.reaction[level + 1],
      block = columns.block[level + 1],
      combo = columns.combo[level + 1],
      aggression = columns.aggression[level + 1],
    }
  end
  return rungs
end

return moves
