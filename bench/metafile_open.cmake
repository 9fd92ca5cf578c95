stitchora_bench(metafile_open SOURCES ${CMAKE_CURRENT_LIST_DIR}/metafile_open.cpp LIBS imaging)
