stitchora_bench(view_render SOURCES ${CMAKE_CURRENT_LIST_DIR}/view_render.cpp LIBS view)
target_compile_definitions(view_render PRIVATE STITCHORA_BIN_DIR="${STITCHORA_BIN_DIR}")
# The sample design opened at the start is read from the program folder.
add_dependencies(view_render program_content)
