# The kit's and the fallback's picture decoders, one target each, the embedded block reader and the picture heads.
foreach(decoder IN ITEMS png_decoder:1 jpeg_decoder:2 tiff_reader:3 tga_decoder:4 pcx_decoder:5 ico_reader:6
                         signature_fallback:7)
    string(REPLACE ":" ";" pair ${decoder})
    list(GET pair 0 name)
    list(GET pair 1 number)
    stitchora_fuzz(${name} SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/kit_decoders.cpp LIBS imaging dep::zlib)
    target_compile_definitions(${name} PRIVATE FUZZ_DECODER=${number})
endforeach()
stitchora_fuzz(embedded_block SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/embedded_block.cpp LIBS imaging)
# A picture's size read from its head against the picture loaded from the same file.
stitchora_fuzz(picture_head SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/picture_head.cpp LIBS imaging)

# Writes seed files for these targets, one folder per target: picture_seeds <folder>.
add_executable(picture_seeds ${CMAKE_CURRENT_SOURCE_DIR}/picture_seeds.cpp)
target_link_libraries(picture_seeds PRIVATE imaging dep::png dep::jpeg dep::tiff)
set_target_properties(picture_seeds PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
