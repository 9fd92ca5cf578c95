stitchora_bench(design_ops SOURCES ${CMAKE_CURRENT_LIST_DIR}/design_ops.cpp LIBS design)
