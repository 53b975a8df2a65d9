// Tests of the files family: a disk that fills up.
#pragma once

// The next write that reaches the disk fails as on a full disk (ENOSPC),
// storing none of its bytes; later writes land again.
void file_test_fail_next_write();
