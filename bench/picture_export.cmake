stitchora_bench(picture_export SOURCES ${CMAKE_CURRENT_LIST_DIR}/picture_export.cpp LIBS output)
