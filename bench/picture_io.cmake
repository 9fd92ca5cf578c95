stitchora_bench(picture_io SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/picture_io.cpp ${CMAKE_CURRENT_SOURCE_DIR}/picture_io_layers.cpp
                LIBS imaging)
