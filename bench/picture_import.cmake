stitchora_bench(picture_import_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/picture_import.cpp LIBS picture_import)
# build/bench/picture_import, beside the other benchmarks; the target name is the library's.
set_target_properties(picture_import_bench PROPERTIES OUTPUT_NAME picture_import)
