stitchora_bench(pdf_export SOURCES ${CMAKE_CURRENT_LIST_DIR}/pdf_export.cpp LIBS output)
