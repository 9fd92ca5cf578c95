# The design-file reader of every version (the view's load and the preview's) and the pattern stream.
stitchora_fuzz(design_file SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/design_files.cpp LIBS design GTest::gtest)
target_compile_definitions(design_file PRIVATE FUZZ_DESIGN_FILE=1)
stitchora_fuzz(pattern_stream SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/design_files.cpp LIBS design GTest::gtest)

# Writes seed files for both: design_seeds <design_file folder> <pattern_stream folder>.
add_executable(design_seeds ${CMAKE_CURRENT_SOURCE_DIR}/design_seeds.cpp)
target_link_libraries(design_seeds PRIVATE design GTest::gtest)
set_target_properties(design_seeds PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
foreach(target IN ITEMS design_file pattern_stream design_seeds)
    # The test support the seeds share reads the resource library from the build's program folder.
    target_compile_definitions(${target} PRIVATE STITCHORA_BIN_DIR="${STITCHORA_BIN_DIR}")
endforeach()
