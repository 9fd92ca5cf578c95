stitchora_fuzz(bmp_reader SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/bmp_reader.cpp LIBS imaging)

# Writes seed files for the picture readers: imaging_seeds <gif folder> <bmp folder>.
add_executable(imaging_seeds ${CMAKE_CURRENT_SOURCE_DIR}/imaging_seeds.cpp)
target_link_libraries(imaging_seeds PRIVATE imaging)
set_target_properties(imaging_seeds PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
