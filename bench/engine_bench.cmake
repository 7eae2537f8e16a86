ludo_bench(engine_bench DEPS ludo_engine)
