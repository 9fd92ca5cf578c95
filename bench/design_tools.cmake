stitchora_bench(design_tools SOURCES ${CMAKE_CURRENT_LIST_DIR}/design_tools.cpp LIBS tools design)
