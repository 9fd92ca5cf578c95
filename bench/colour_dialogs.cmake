# The colour dialogs' work on a 1000 x 1000 loom with a 500-colour palette: a colour replacement with its
# snapshot and re-render, marking one colour's beads, a replace-palette try.
stitchora_bench(colour_dialogs SOURCES ${CMAKE_CURRENT_LIST_DIR}/colour_dialogs.cpp LIBS panels)
