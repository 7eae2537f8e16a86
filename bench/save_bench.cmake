ludo_bench(save_bench DEPS ludo_game)
