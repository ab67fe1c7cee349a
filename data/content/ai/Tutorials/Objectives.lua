-- The objective list every lesson keeps, for the lesson scripts to require: the objectives' text
-- keys shown when the lesson starts, each struck once as it is done, the mission ended once all
-- are.
--   local objectives = require("Tutorials/Objectives")(keys, inputDisplay)
-- keys: the objectives' text keys in order; inputDisplay: the input shown to the player, or nil.
-- objectives.reset() in setInit; objectives.strike(i), objectives.done(i) and
-- objectives.endWhenAllDone() in setUpdate.

return function(keys, inputDisplay)
  local list = {}
  local struck = {}

  function list.reset()
    struck = {}
    ui.clearall()
    ui.setmax(#keys)
    for _, key in ipairs(keys) do
      ui.add(key)
    end
    if inputDisplay ~= nil then
      ui.setinputdisplay(inputDisplay)
      ui.showinput(true)
    end
  end

  function list.strike(i)
    if not struck[i] then
      struck[i] = true
      ui.complete(i, true)
    end
  end

  function list.done(i)
    return struck[i] == true
  end

  function list.endWhenAllDone()
    for i = 1, #keys do
      if not struck[i] then
        return
      end
    end
    ui.endmission()
  end

  return list
end
