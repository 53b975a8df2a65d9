// ovrasmith: the object definition editor. Run it in the folder that holds
// its "ini.ini".
#include "ovrasmith.h"

int main() {
    ovra_main();
}
