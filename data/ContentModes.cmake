# The modes' tables of contents (story, arcade, survival, tutorials, trials), their timeline files
# (.stm) and the fight files their nodes name, copied from data/content/modes/ under "temp/" where
# the table-of-contents reader and the fight loader look for them.
# Included from Content.cmake; adds to content_characters-ruvur and content_ui.

file(GLOB_RECURSE modes_tables CONFIGURE_DEPENDS RELATIVE ${content_dir}/modes
     ${content_dir}/modes/*.ini ${content_dir}/modes/*.stm ${content_dir}/modes/*.fgt)
# The typing mode's word list has its own rule.
list(REMOVE_ITEM modes_tables wordlist.ini)
foreach(table ${modes_tables})
  vt_content_copy(characters-ruvur ${content_dir}/modes/${table} temp/${table})
endforeach()

# The end-of-fight menus' files, beside the other option screens' menus.
foreach(menu endgamevs endgamevslobby endgamestory endgametraining endgamechal
    endgamechalselect)
  vt_content_copy(ui ${content_dir}/ui/options/${menu}.ini temp/UI/Common/Options/${menu}.ini)
endforeach()
