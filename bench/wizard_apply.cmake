stitchora_bench(wizard_apply SOURCES ${CMAKE_CURRENT_LIST_DIR}/wizard_apply.cpp LIBS tools design)
