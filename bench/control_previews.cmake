# The controls' paints and previews, one source per control beside this list; main comes from benchmark_main.
file(GLOB control_previews_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/control_previews*.cpp)
stitchora_bench(control_previews SOURCES ${control_previews_sources} LIBS view controls benchmark::benchmark_main)
