# Long tasks through the started program's window beside the same tasks without one (needs a display).
stitchora_bench(long_tasks SOURCES ${CMAKE_CURRENT_LIST_DIR}/ui/long_tasks.cpp LIBS program_roots)
target_compile_definitions(long_tasks PRIVATE STITCHORA_BIN_DIR="${STITCHORA_BIN_DIR}")
add_dependencies(long_tasks Stitchora_RU program_content)
