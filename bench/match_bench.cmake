ludo_bench(match_bench DEPS ludo_game)
