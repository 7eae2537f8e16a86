# Helpers shared by the folders of the tree.

# ludo_target(<target> LIBRARY|PROGRAM <sources...>): every library and program of the
# tree is created here, so a setting that all of them need goes in one place.
function(ludo_target target kind)
    if(kind STREQUAL "LIBRARY")
        add_library(${target} STATIC ${ARGN})
    elseif(kind STREQUAL "PROGRAM")
        # Programs are on top of every layer and see the whole tree.
        add_executable(${target} ${ARGN})
        target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
    else()
        message(FATAL_ERROR "ludo_target: ${kind} is neither LIBRARY nor PROGRAM")
    endif()
endfunction()

# ludo_sees(<target> <folders...>): the target and whoever links it include headers from
# these top-level folders only ("folder/Name.h"), through a view of symbolic links in the
# build tree, so an include of a folder outside them fails to compile.
function(ludo_sees target)
    set(view ${CMAKE_BINARY_DIR}/include-views/${target})
    file(REMOVE_RECURSE ${view})
    file(MAKE_DIRECTORY ${view})
    foreach(folder ${ARGN})
        if(EXISTS ${PROJECT_SOURCE_DIR}/${folder})
            file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${view}/${folder} SYMBOLIC)
        endif()
    endforeach()
    target_include_directories(${target} PUBLIC ${view})
endfunction()

# ludo_library(<target> <dir> [DEPS ...] [SEES <folders...>]): a static library of every
# .cpp in <dir>; it sees the folders named after SEES, or the whole tree without them.
function(ludo_library target dir)
    cmake_parse_arguments(ARG "" "" "DEPS;SEES" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp)
    ludo_target(${target} LIBRARY ${sources})
    if(ARG_SEES)
        ludo_sees(${target} ${ARG_SEES})
    else()
        target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    endif()
    target_link_libraries(${target} PUBLIC ${ARG_DEPS})
endfunction()

# The application's identity: build settings, not code. The build identifier also names
# every stored profile key, so changing it hides an existing profile.
set(LUDO_BUILD_ID "com.zolbex.ludo.velmor" CACHE STRING "application package identifier")
set(LUDO_APP_VERSION "${PROJECT_VERSION}" CACHE STRING "application version text")
# The cross-promotion service shares the listener of ludo-server's backend.
set(LUDO_WEB_SERVICE_URL "http://127.0.0.1:5056/" CACHE STRING
    "scheme and host of the cross-promotion web service, ending in /")
set(LUDO_PARTNER "MERROW.ENG.ZOLBEX.LUDO.VELMOR" CACHE STRING "partner identifier of the web service")
# The store page opened after the player rates the game, and the social page; an empty
# link hides its button.
set(LUDO_STORE_PAGE_URL "https://play.google.com/store/apps/details?id=${LUDO_BUILD_ID}"
    CACHE STRING "https:// link of the game's store page")
set(LUDO_SOCIAL_PAGE_URL "" CACHE STRING "https:// link of the game's social-network page")
# The six titles of the menu's panel of more games.
set(LUDO_MORE_GAMES_FILE ${PROJECT_SOURCE_DIR}/settings/more-games.txt)
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${LUDO_MORE_GAMES_FILE})
file(STRINGS ${LUDO_MORE_GAMES_FILE} more_games_lines REGEX "^[^#].*=https://[^,\"]*$")
list(LENGTH more_games_lines more_games_count)
if(NOT more_games_count EQUAL 6)
    message(FATAL_ERROR "${LUDO_MORE_GAMES_FILE}: six \"Name=https:// link\" lines, not ${more_games_count}")
endif()
string(REPLACE ";" "," LUDO_MORE_GAMES "${more_games_lines}")
# Public, so tests can compare with the settings the build was made with.
function(ludo_identity_settings target)
    target_compile_definitions(${target} PUBLIC
        LUDO_BUILD_ID="${LUDO_BUILD_ID}" LUDO_APP_VERSION="${LUDO_APP_VERSION}"
        LUDO_WEB_SERVICE_URL="${LUDO_WEB_SERVICE_URL}" LUDO_PARTNER="${LUDO_PARTNER}"
        LUDO_STORE_PAGE_URL="${LUDO_STORE_PAGE_URL}" LUDO_SOCIAL_PAGE_URL="${LUDO_SOCIAL_PAGE_URL}"
        LUDO_MORE_GAMES="${LUDO_MORE_GAMES}")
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

# The game folders from the bottom layer up (docs/architecture.md): each is a library
# that links only the folders before it, so an include that runs upwards fails to build.
set(LUDO_GAME_LAYERS core data services board match online rewards shell)

# ludo_game_libraries(): ludo_<folder> for every game folder that exists, seeing and
# linking only the folders below it, and ludo_game, the whole game, for the programs and
# tests on top of it.
function(ludo_game_libraries)
    set(below ludo_engine nlohmann_json::nlohmann_json)
    foreach(lib ludo_platform_net ludo_platform_backend ludo_platform_ads ludo_platform_purchase
                ludo_platform_http
                ludo_platform)
        if(TARGET ${lib})
            list(APPEND below ${lib})
        endif()
    endforeach()
    set(seen engine platform)
    foreach(dir ${LUDO_GAME_LAYERS})
        list(APPEND seen ${dir})
        file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${dir}/*.cpp)
        if(NOT sources)
            continue()
        endif()
        ludo_library(ludo_${dir} ${PROJECT_SOURCE_DIR}/${dir} DEPS ${below} SEES ${seen})
        ludo_identity_settings(ludo_${dir})
        set(below ludo_${dir})
    endforeach()
    ludo_bundle_keys()
    add_library(ludo_game INTERFACE)
    target_include_directories(ludo_game INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(ludo_game INTERFACE ${below})
endfunction()

# ludo_test_folder(<name> <dir> DEPS ... [PROPERTIES ...]): one GoogleTest program of every
# *_test.cpp in <dir>; PROPERTIES are set on each of its tests (fixtures, environment).
function(ludo_test_folder name dir)
    cmake_parse_arguments(ARG "" "" "DEPS;PROPERTIES" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${dir}/*_test.cpp)
    if(NOT sources)
        return()
    endif()
    ludo_target(${name} PROGRAM ${sources})
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gmock GTest::gtest_main)
    set(properties)
    if(ARG_PROPERTIES)
        set(properties PROPERTIES ${ARG_PROPERTIES})
    endif()
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                         WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR} ${properties})
endfunction()
