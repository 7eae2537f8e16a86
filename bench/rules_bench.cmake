ludo_bench(rules_bench DEPS ludo_game)
