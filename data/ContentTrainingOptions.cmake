# The practice settings: the main menu's screen (trainingopt.ini, ending in the row that starts
# the practice fight) and the practice pause menu's submenu (trainingoptInGame.ini). Their view
# lives in Options.gbs, their texts in ui/loc/*/TrainingOptions.json. Included from Content.cmake.

foreach(menu trainingopt trainingoptInGame)
  vt_content_copy(ui ${content_dir}/ui/options/${menu}.ini temp/UI/Common/Options/${menu}.ini)
endforeach()
