#pragma once

#include <cstdint>

#include <QString>

#include "render/RenderCommand.h"

/// A render that ended with exitCode (see RenderResult) and the one line message for the
/// user. Render code only.
RenderResult failure(int exitCode, const QString &message);

/// The first non-empty line of a message that may run over several (the whole text trimmed
/// when the first is empty). Render code only.
QString firstLine(const QString &text);

/// The last line of a writer's message: the writers say what failed on the first line and
/// why (the system's reason) on the last; the command names the file itself and gives only
/// the reason. Render code only.
QString reasonLine(const QString &text);

/// Frames of audio as "mm:ss" (whole seconds, cut down). Render code only.
QString minutesAndSeconds(std::int64_t frames);

/// Frames of audio as "h h mm min" (whole minutes, cut down). Render code only.
QString hoursAndMinutes(std::int64_t frames);
