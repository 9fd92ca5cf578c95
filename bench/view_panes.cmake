stitchora_bench(view_panes SOURCES ${CMAKE_CURRENT_LIST_DIR}/view_panes.cpp LIBS view)
