-- Lioth's second trial: a light punch that combos into a special move (the shared trial script
-- does the rest).

require("Tutorials/Trial")({ "ML_Punch", "ML_Lioth_Lunge" }, "P, D, DF, F + P")
