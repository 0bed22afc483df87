/*
 * Puts the shebang line before the body, then sets owner-only permissions, and returns false at
 * the first step that fails.
 */
#include "support/ScriptFile.h"

#include <QFile>

bool WriteShellScript(const QString& path, const char* body)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const bool written = file.write("#!/bin/sh\n") >= 0 && file.write(body) >= 0;
    file.close();
    return written && file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}
