// Entry point of the game: wires the engine, the game and the local server.
#include <cstdio>

int main(int argc, char** argv) {
    std::puts("Coilbreak");
    return 0;
}
