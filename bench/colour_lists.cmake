# The colour lists' own work on a large palette: the report's rows and texts, a sort, a page of tiles.
stitchora_bench(colour_lists SOURCES ${CMAKE_CURRENT_LIST_DIR}/colour_lists.cpp LIBS panels)
