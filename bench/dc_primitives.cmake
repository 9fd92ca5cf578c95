stitchora_bench(dc_primitives SOURCES ${CMAKE_CURRENT_LIST_DIR}/dc_primitives.cpp LIBS platform)
