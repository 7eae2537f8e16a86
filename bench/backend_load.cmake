ludo_bench(backend_load DEPS ludo_server ludo_test_support CLI11::CLI11)
