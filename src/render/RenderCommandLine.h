#pragma once

#include <cstdio>

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

/// The command: args are the arguments after the word "render". Prints a line about what was
/// written to out, or one line naming the problem to err, and shows progress on err when it
/// is a terminal. TERM, INT and HUP stop it in order (exit status 128 + N); a line about what
/// was written that cannot be printed (a full output) gives status 1, and the files, which
/// are complete, stay. Returns the exit status. fileNameBytes gives, for arguments that Qt could
/// not read as given (a name in another encoding), the bytes they came as, so that the output gets
/// exactly that name. Main thread only; needs a QCoreApplication.
int runRenderCommand(const QStringList &args, FILE *out, FILE *err,
                     const QHash<QString, QByteArray> &fileNameBytes = {});
