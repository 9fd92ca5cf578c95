stitchora_bench(design_model SOURCES ${CMAKE_CURRENT_LIST_DIR}/design_model.cpp LIBS design)
