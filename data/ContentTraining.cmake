# The tutorials and trials tables of contents' own content (included from Content.cmake): their
# music, one loop each that the screen plays as both its start and its loop part, and the host
# and header pictures drawn by picgen; data/content/ui/training/ mirrors the UI folder
# (Textures/Tutorials/...).

vt_music("qz02_dnb_loop tutorials_loop" "qz06_dnb_loop trials_loop")

vt_ui_pictures(training)
