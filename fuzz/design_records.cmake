stitchora_fuzz(design_records SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/design_records.cpp LIBS design)
