# The challenge list, the move lists and the move-list menu, copied into the ui package where the
# challenge menu ("temp/UI/Common/MainMenu/") and the move-list screen ("temp/UI/Common/Options/")
# read them (their views are built into Main.gbs, Options.gbs and InGame.gbs by Content.cmake).
# Included from Content.cmake.
vt_content_copy(ui ${content_dir}/ui/challenges/challenges.ini
                temp/UI/Common/MainMenu/challenges.ini)
file(GLOB movelist_files CONFIGURE_DEPENDS RELATIVE ${content_dir}/ui/movelists
     ${content_dir}/ui/movelists/*.ini)
foreach(file ${movelist_files})
  vt_content_copy(ui ${content_dir}/ui/movelists/${file} temp/UI/Common/Options/${file})
endforeach()
# The lessons' objective scripts, beside the computer opponent's scripts they require.
file(GLOB tutorial_scripts CONFIGURE_DEPENDS RELATIVE ${content_dir}/ai/Tutorials
     ${content_dir}/ai/Tutorials/*.lua)
foreach(script ${tutorial_scripts})
  vt_content_copy(characters-ruvur ${content_dir}/ai/Tutorials/${script}
                  temp/AI/Tutorials/${script})
endforeach()
