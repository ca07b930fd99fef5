#include <gtest/gtest.h>

#include <QProcess>

#include "PaldVersion.h"

namespace {

struct TrainerRun
{
    int exitCode;
    QString out;
};

TrainerRun runTrainer(const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral(PALD_TRAINER_EXE), args);
    EXPECT_TRUE(p.waitForFinished(30000));
    return {p.exitCode(), QString::fromLocal8Bit(p.readAllStandardOutput())};
}

} // namespace

TEST(CommandLine, VersionPrintsTheProjectVersion)
{
    const TrainerRun r = runTrainer({QStringLiteral("--version")});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, QStringLiteral("Version %1\n").arg(QStringLiteral(PALD_VERSION_STRING)));
}
