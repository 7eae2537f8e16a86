ludo_bench(menu_bench DEPS ludo_game)
