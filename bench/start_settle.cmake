stitchora_bench(start_settle SOURCES ${CMAKE_CURRENT_LIST_DIR}/ui/start_settle.cpp LIBS program_roots)
target_compile_definitions(start_settle PRIVATE STITCHORA_BIN_DIR="${STITCHORA_BIN_DIR}")
add_dependencies(start_settle Stitchora_RU)
# The run with a design opens a shipped sample from the program folder.
add_dependencies(start_settle program_content)
