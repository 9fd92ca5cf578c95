# The editor's palette PDF and one screen-capture sample.
stitchora_bench(palette_export SOURCES ${CMAKE_CURRENT_LIST_DIR}/palette_export.cpp LIBS palette_editor dep::cairo)
