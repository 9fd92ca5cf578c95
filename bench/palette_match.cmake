stitchora_bench(palette_match SOURCES ${CMAKE_CURRENT_LIST_DIR}/palette_match.cpp LIBS palette)
