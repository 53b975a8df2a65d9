// STAND-INS for the steps of the tick and the frame whose modules do not
// exist yet. Each does the least that keeps the engine running; delete a
// function here when its real module lands.
#include "engine.h"
#include "engine_state.h"
#include "platform/draw.h"
#include "platform/screen.h"

// --- Stand-ins for the definition loader's calls ----------------------------
#include "definition_loader.h"

