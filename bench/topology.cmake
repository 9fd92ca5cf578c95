stitchora_bench(topology SOURCES ${CMAKE_CURRENT_LIST_DIR}/topology.cpp LIBS design)
