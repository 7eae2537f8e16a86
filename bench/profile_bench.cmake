ludo_bench(profile_bench DEPS ludo_game)
