stitchora_bench(design_files SOURCES ${CMAKE_CURRENT_LIST_DIR}/design_files.cpp LIBS design)
