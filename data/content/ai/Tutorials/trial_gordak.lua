-- Gordak's second trial: a light punch that combos into a special move (the shared trial script
-- does the rest).

require("Tutorials/Trial")({ "ML_Punch", "ML_Gordak_Crusher" }, "P, F, DF, D, DB, B + P")
