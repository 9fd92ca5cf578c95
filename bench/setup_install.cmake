if(TARGET SetupResources)
    stitchora_bench(setup_install_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/setup_install.cpp
                    LIBS uninstall SetupResources)
endif()
