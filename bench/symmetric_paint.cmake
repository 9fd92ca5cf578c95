stitchora_bench(symmetric_paint SOURCES ${CMAKE_CURRENT_LIST_DIR}/symmetric_paint.cpp LIBS tools design)
