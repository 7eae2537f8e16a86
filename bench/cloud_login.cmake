ludo_bench(cloud_login DEPS ludo_game ludo_test_support)
