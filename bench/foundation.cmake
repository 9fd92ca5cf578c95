stitchora_bench(foundation_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/foundation.cpp LIBS foundation)
