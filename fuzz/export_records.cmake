stitchora_fuzz(export_records SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/export_records.cpp LIBS design)
