stitchora_bench(view_paint SOURCES ${CMAKE_CURRENT_LIST_DIR}/view_paint.cpp LIBS view)
