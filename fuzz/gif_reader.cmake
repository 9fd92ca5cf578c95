stitchora_fuzz(gif_reader SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/gif_reader.cpp LIBS imaging)
