stitchora_bench(resample SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/resample.cpp LIBS imaging)
