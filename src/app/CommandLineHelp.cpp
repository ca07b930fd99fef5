/*
 * Builds the text for the command line help and the short hint that error messages end with. The
 * usage part is written out here, while the options of render come from renderOptionsHelp() and
 * are appended at the end.
 */
#include "app/CommandLineHelp.h"

#include "render/RenderOptions.h"

QString commandLineHelp()
{
    // Neighbouring literals join with nothing between them, so a printed line ends only at a \n:
    // "start or " and "stop a session;" come out on one line. The text ends with a line break, so
    // the appended options begin on a line of their own.
    return QStringLiteral(
               "Usage:\n"
               "  pald-trainer                          open the trainer window\n"
               "  pald-trainer --start | --stop         ask the running trainer to start or "
               "stop a session;\n"
               "                                        exit status 0 if one answered, 1 if "
               "none runs\n"
               "  pald-trainer --version                print \"Version X.Y.Z\"\n"
               "  pald-trainer --help                   print this help\n"
               "  pald-trainer --list-devices           print the sound output devices the "
               "setup dialog\n"
               "                                        offers, \"System default\" first\n"
               "  pald-trainer render -o FILE [options] run one whole session and write what "
               "a listener\n"
               "                                        would hear to FILE (.wav, or .mp3 "
               "when LAME is\n"
               "                                        installed) and the copy text beside "
               "it (.txt)\n"
               "  pald-trainer grade SENT.txt COPY.txt  print the score of a copy against "
               "what was sent\n"
               "  pald-trainer decode FILE.wav          print the text keyed in a recording "
               "and how it was\n"
               "                                        keyed (speed, proportions, timing "
               "score)\n"
               "\n"
               "Options of render (without them the stored settings are used; they are "
               "never written back):\n")
        + renderOptionsHelp();
}

QString seeHelpHint()
{
    // No line break at the end; the caller decides what follows.
    return QStringLiteral("(see pald-trainer --help)");
}
