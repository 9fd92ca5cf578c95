stitchora_bench(bead_painters SOURCES ${CMAKE_CURRENT_LIST_DIR}/bead_painters.cpp LIBS view)
