#pragma once

#include <cstdio>

#include <QStringList>

/// The command "pald-trainer grade SENT.txt COPY.txt": grades the copy in COPY.txt against
/// the text sent in SENT.txt (the copy display's text, or the companion text of a recording)
/// and prints the score and the errors per character to out. args are the arguments after
/// the word "grade". Both files are single-byte text; bytes of 128 and above are characters
/// of their own and are printed as they are. Word gaps separate the characters and are not
/// scored. Only regular files of a few megabytes are read. Returns 0 once graded; 2, with one
/// line on err, for wrong arguments or a file that is missing, not a regular file, too large
/// or too long to grade, or cannot be read.
/// Main thread only.
int runGradeCommand(const QStringList &args, FILE *out, FILE *err);
