ludo_bench(startup_bench DEPS ludo_game)
target_compile_definitions(startup_bench PRIVATE LUDO_ASSET_DIR="${LUDO_ASSET_DIR}")
add_dependencies(startup_bench ludo_assets)
