stitchora_bench(view_edit SOURCES ${CMAKE_CURRENT_LIST_DIR}/view_edit.cpp LIBS view)
