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

# The keys of the protected bundles: one settings file that ludo-assets reads when it packs
# and that is built into the game, so the two always match.
set(LUDO_BUNDLE_KEYS_FILE ${PROJECT_SOURCE_DIR}/settings/bundle-keys.txt)
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${LUDO_BUNDLE_KEYS_FILE})
file(STRINGS ${LUDO_BUNDLE_KEYS_FILE} bundle_key_lines REGEX "^(data|name)=")
foreach(line ${bundle_key_lines})
    string(REGEX MATCH "^(data|name)=(.*)$" _ "${line}")
    set(LUDO_BUNDLE_KEY_${CMAKE_MATCH_1} "${CMAKE_MATCH_2}")
endforeach()
# Only the file that holds them sees them, so a new key rebuilds one file.
function(ludo_bundle_keys)
    set_source_files_properties(${PROJECT_SOURCE_DIR}/data/LDBundleFiles.cpp
        DIRECTORY ${PROJECT_SOURCE_DIR}
        PROPERTIES COMPILE_DEFINITIONS
        "LUDO_BUNDLE_DATA_KEY=\"${LUDO_BUNDLE_KEY_data}\";LUDO_BUNDLE_NAME_KEY=\"${LUDO_BUNDLE_KEY_name}\"")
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
        ludo_bundle_keys()
        foreach(lib ludo_platform_net ludo_platform_backend ludo_platform)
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
