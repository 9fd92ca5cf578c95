# The editor's palette work on a large palette.
stitchora_bench(palette_work SOURCES ${CMAKE_CURRENT_LIST_DIR}/palette_work.cpp LIBS palette_editor)
