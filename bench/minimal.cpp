// The start-up yardstick: a minimal C++ program, linked statically.
int main() { return 0; }
