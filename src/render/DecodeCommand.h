#pragma once

#include <cstdio>

#include <QString>
#include <QStringList>

#include "decoding/KeyingAnalysis.h"

/// What was read from a recording: the text, how it was keyed and the tone's pitch, or why
/// the file could not be read.
struct DecodedRecording
{
    /// Empty when the file was read; otherwise one line for the user.
    QString error;
    QString text;
    KeyingAnalysis analysis;
    double pitchHz = 0.0;
};

/// Reads the WAV file at fileName, finds the tone, decodes it and analyses the keying, one
/// piece of the file at a time. Main thread only (blocking reads).
DecodedRecording decodeRecording(const QString &fileName);

/// The command "pald-trainer decode FILE.wav": prints the text keyed in the recording on one
/// line, then the keying analysis (speed, dah/dit ratio, gaps, their spread, the timing score,
/// the characters sent worst). args are the arguments after the word "decode". Returns 0 once
/// decoded; 1, with one line on err, when the file holds no Morse that could be read; 2,
/// with one line on err, for wrong arguments or a file that is missing, not a regular file,
/// not a WAV file of 8- or 16-bit PCM, or cannot be read. Main thread only.
int runDecodeCommand(const QStringList &args, FILE *out, FILE *err);
