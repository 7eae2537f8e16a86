ludo_bench(lobby_bench DEPS ludo_server)
