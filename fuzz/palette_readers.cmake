stitchora_fuzz(palette_readers SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/palette_readers.cpp LIBS palette)

# Writes seed files for the palette readers, each starting with its reader's selector byte:
# palette_seeds <folder>.
add_executable(palette_seeds ${CMAKE_CURRENT_SOURCE_DIR}/palette_seeds.cpp)
target_link_libraries(palette_seeds PRIVATE palette)
set_target_properties(palette_seeds PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
