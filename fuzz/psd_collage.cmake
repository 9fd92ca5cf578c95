# The PSD reader and the collage reader, and their seeds: psd_collage_seeds <folder> writes psd_reader/ and
# collage_reader/.
stitchora_fuzz(psd_reader SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/psd_reader.cpp LIBS imaging)
stitchora_fuzz(collage_reader SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/collage_reader.cpp LIBS imaging)

add_executable(psd_collage_seeds ${CMAKE_CURRENT_SOURCE_DIR}/psd_collage_seeds.cpp)
target_link_libraries(psd_collage_seeds PRIVATE imaging)
set_target_properties(psd_collage_seeds PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
