#pragma once

#include <cstdio>

#include <QByteArray>

/// What the commands without a window (grade, decode) write on their streams.
namespace CommandOutput {

/// Writes the bytes of line and a line break to stream. Main thread only.
inline void writeLine(FILE *stream, const QByteArray &line)
{
    std::fwrite(line.constData(), 1, static_cast<std::size_t>(line.size()), stream);
    std::fputc('\n', stream);
}

/// Writes "pald-trainer COMMAND: message" as one line to err, flushed, and returns status,
/// the command's exit status. Main thread only.
inline int reject(FILE *err, const char *command, const QByteArray &message, int status)
{
    writeLine(err, QByteArrayLiteral("pald-trainer ") + command + ": " + message);
    std::fflush(err);
    return status;
}

} // namespace CommandOutput
