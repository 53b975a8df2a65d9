// The game engine program: start-up, then the main loop for ever.
// engine.h opens with where each part of the game's rules lives, and lists
// every unit's interface; engine_state.h holds the records and the state.
#include "engine.h"

int main() {
    engine_main();
}
