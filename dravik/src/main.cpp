// The world editor program: start-up, then the event loop for the rest of
// its life. Every way out ends the process through runtime_end. dravik.h
// opens with a map of where each part of the editor's rules lives.
#include "dravik.h"

void dk_main_body() {
    dk_start_up();
    for (;;) dk_loop_pass();
}

int main() {
    dk_main_body();
}
