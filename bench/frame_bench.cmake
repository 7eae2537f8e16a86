if(TARGET ludo_app)
    ludo_bench(frame_bench DEPS ludo_app)
    target_compile_definitions(frame_bench PRIVATE LUDO_ASSET_DIR="${LUDO_ASSET_DIR}")
endif()
