// The one state record of the editor, and its reset.
#include "dravik_state.h"
#include "platform/files.h"

dk_state dk;

void dk_state_reset() {
    dk = dk_state{};  // every field at its start value, both lists empty
    dk.start_directory = path_working_dir();
}
