ludo_bench(online_bench DEPS ludo_game ludo_test_support)
