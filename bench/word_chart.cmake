stitchora_bench(word_chart SOURCES ${CMAKE_CURRENT_LIST_DIR}/word_chart.cpp LIBS output)
