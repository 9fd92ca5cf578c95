stitchora_bench(view_render SOURCES ${CMAKE_CURRENT_LIST_DIR}/view_render.cpp LIBS view)
