# Helpers shared by the folders of the tree.

# ludo_library(<target> <dir> [DEPS ...]): a static library of every .cpp in <dir>.
function(ludo_library target dir)
    cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp)
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${ARG_DEPS})
endfunction()

# The application's identity: build settings, not code. The build identifier also names
# every stored profile key, so changing it hides an existing profile.
set(LUDO_BUILD_ID "com.zolbex.ludo.velmor" CACHE STRING "application package identifier")
set(LUDO_APP_VERSION "${PROJECT_VERSION}" CACHE STRING "application version text")
set(LUDO_WEB_SERVICE_URL "http://127.0.0.1:8080/" CACHE STRING
    "scheme and host of the cross-promotion web service, ending in /")
set(LUDO_PARTNER "MERROW.ENG.ZOLBEX.LUDO.VELMOR" CACHE STRING "partner identifier of the web service")
# Public, so tests can compare with the settings the build was made with.
function(ludo_identity_settings target)
    target_compile_definitions(${target} PUBLIC
        LUDO_BUILD_ID="${LUDO_BUILD_ID}" LUDO_APP_VERSION="${LUDO_APP_VERSION}"
        LUDO_WEB_SERVICE_URL="${LUDO_WEB_SERVICE_URL}" LUDO_PARTNER="${LUDO_PARTNER}")
endfunction()

# The game folders depend on one another (the match reads the bets, the bets rebuild
# the turn order), so they form one library.
function(ludo_game_library)
    set(sources)
    foreach(dir core board match online data rewards shell services)
        file(GLOB dir_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${dir}/*.cpp)
        list(APPEND sources ${dir_sources})
    endforeach()
    if(sources)
        add_library(ludo_game STATIC ${sources})
        target_include_directories(ludo_game PUBLIC ${PROJECT_SOURCE_DIR})
        target_link_libraries(ludo_game PUBLIC ludo_engine nlohmann_json::nlohmann_json)
        ludo_identity_settings(ludo_game)
        foreach(lib ludo_platform_net ludo_platform_backend ludo_platform_ads ludo_platform_purchase
                    ludo_platform)
            if(TARGET ${lib})
                target_link_libraries(ludo_game PUBLIC ${lib})
            endif()
        endforeach()
    endif()
endfunction()

# ludo_test_folder(<name> <dir> DEPS ...): one GoogleTest program of every *_test.cpp in <dir>.
function(ludo_test_folder name dir)
    cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${dir}/*_test.cpp)
    if(NOT sources)
        return()
    endif()
    add_executable(${name} ${sources})
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gmock GTest::gtest_main)
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                         WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
endfunction()
