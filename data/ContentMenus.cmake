# The option menus' own UI scenes: the controller assignment screen.
vt_ui_scenes(ControllerChoice)
