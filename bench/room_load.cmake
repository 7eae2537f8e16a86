# The rooms load generator: not a Google Benchmark program, it drives a real ludo-server.
ludo_target(room_load PROGRAM ${CMAKE_CURRENT_SOURCE_DIR}/room_load.cpp)
target_link_libraries(room_load PRIVATE nlohmann_json::nlohmann_json CLI11::CLI11 Threads::Threads)
target_compile_definitions(room_load PRIVATE LUDO_SERVER_PATH="$<TARGET_FILE:ludo-server>"
                           BOOST_ASIO_NO_DEPRECATED BOOST_BEAST_USE_STD_STRING_VIEW)
add_dependencies(room_load ludo-server)
