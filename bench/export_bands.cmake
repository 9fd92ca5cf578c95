stitchora_bench(export_bands SOURCES ${CMAKE_CURRENT_LIST_DIR}/export_bands.cpp LIBS view)
