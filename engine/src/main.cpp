// The game engine program.
#include "engine.h"

int main() {
    engine_main();
}
