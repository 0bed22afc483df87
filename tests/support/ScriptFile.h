#pragma once
// A shell script in a test's own folder, for tests that start programs.
#include <QString>

// Writes `body` (after "#!/bin/sh\n") to `path` and makes it executable by
// its owner; false when the file cannot be written.
bool WriteShellScript(const QString& path, const char* body);
