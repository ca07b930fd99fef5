/*
 * Checks the way from a stored material value to a file on disk. The value, often written with
 * backslashes, becomes a relative path that MaterialLocator tries under its roots in order, and
 * the first root holding such a file wins. Listing merges the same folder of all roots. The menu
 * helpers turn a listed name into a caption and a caption back into a stored value, which must
 * resolve again.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include "MaterialTestFiles.h"
#include "material/MaterialLocator.h"
#include "material/MenuCaption.h"

namespace {

TEST(MaterialLocator, StoredValuesBecomeRelativePaths)
{
    // Backslashes become slashes, runs of separators shrink to one and leading ones go, so the
    // result can be joined to a root. A value of separators alone ends up empty.
    const struct
    {
        const char *stored;
        const char *relative;
    } cases[] = {
        {"Word Files\\1000 Common Words.txt", "Word Files/1000 Common Words.txt"},
        {"\\Word Files\\x.txt", "Word Files/x.txt"},
        {"\\\\Word Files\\\\x.txt", "Word Files/x.txt"},
        {"QSO Files/QSO.txt", "QSO Files/QSO.txt"},
        {"/QSO Files//QSO.txt", "QSO Files/QSO.txt"},
        {"\\Word Files\\R&D words.txt", "Word Files/R&D words.txt"},
        {"", ""},
        {"\\", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(relativeMaterialPath(c.stored), QString(c.relative)) << c.stored;
}

TEST(MaterialLocator, ResolvesBesideTheProgramBeforeTheDataFolders)
{
    MaterialFolder program;
    MaterialFolder data;
    // The same relative name exists under both roots, so the returned path tells which root was
    // used.
    const QString beside = program.write("Word Files/1000 Common Words.txt", "a\n");
    const QString inData = data.write("Word Files/1000 Common Words.txt", "b\n");
    const QString onlyInData = data.write("QSO Files/QSO.txt", "c\n");
    const MaterialLocator locator({program.path(), data.path()});

    EXPECT_EQ(locator.resolve("Word Files\\1000 Common Words.txt"), beside);
    EXPECT_EQ(locator.resolve("\\Word Files\\1000 Common Words.txt"), beside);
    EXPECT_EQ(locator.resolve("\\QSO Files\\\\QSO.txt"), onlyInData);
    // With the roots swapped the data copy wins: precedence comes from the order of the list, not
    // from the kind of folder.
    EXPECT_EQ(
        MaterialLocator({data.path(), program.path()}).resolve("Word Files\\1000 Common Words.txt"),
        inData);
}

TEST(MaterialLocator, MissingFilesAndFoldersResolveToNothing)
{
    MaterialFolder program;
    program.write("Word Files/a.txt", "a\n");
    // A directory whose name ends in .txt must not be taken for a file.
    QDir(program.path()).mkpath("Word Files/folder.txt");
    // A root that does not exist is accepted and simply contributes nothing.
    const MaterialLocator locator({program.path(), program.path() + "/does-not-exist"});
    EXPECT_TRUE(locator.resolve("Word Files\\b.txt").isEmpty());
    EXPECT_TRUE(locator.resolve("Word Files\\folder.txt").isEmpty());
    EXPECT_TRUE(locator.resolve("Word Files").isEmpty());
    EXPECT_TRUE(locator.resolve("").isEmpty());
    EXPECT_TRUE(MaterialLocator(QStringList{}).resolve("Word Files\\a.txt").isEmpty());
}

TEST(MaterialLocator, ListsVisibleTextFilesOfTheFolder)
{
    MaterialFolder program;
    MaterialFolder data;
    // The name must end in .txt in any case, so UPPER.TXT is listed and words.txt.bak is not. This
    // is stricter than isTextFileName, which accepts notes.TXT.bak.
    program.write("Word Files/1000 Common Words.txt", "");
    program.write("Word Files/Ham & Eggs.txt", "");
    program.write("Word Files/UPPER.TXT", "");
    program.write("Word Files/.hidden.txt", "");
    program.write("Word Files/notes.doc", "");
    program.write("Word Files/words.txt.bak", "");
    QDir(program.path()).mkpath("Word Files/folder.txt");
    data.write("Word Files/1000 Common Words.txt", "");
    data.write("Word Files/Mine.txt", "");
    data.write("QSO Files/QSO.txt", "");

    const MaterialLocator locator({program.path(), data.path()});
    // Names of the first root come first, then those only a later root adds: Mine.txt stands after
    // UPPER.TXT. 1000 Common Words.txt is in both roots but listed once.
    EXPECT_EQ(locator.listTextFiles(kWordFilesFolder),
              (QStringList{"1000 Common Words.txt", "Ham & Eggs.txt", "UPPER.TXT", "Mine.txt"}));
    EXPECT_EQ(locator.listTextFiles(kQsoFilesFolder), QStringList{"QSO.txt"});
    EXPECT_TRUE(locator.listTextFiles("No Such Folder").isEmpty());
    // Every listed name resolves through the menu's stored value.
    for (const QString &name : locator.listTextFiles(kWordFilesFolder)) {
        const QString stored = storedValueForMenuChoice(kWordFilesFolder, menuCaptionForFile(name));
        EXPECT_FALSE(locator.resolve(stored).isEmpty()) << stored.toStdString();
    }
}

TEST(MaterialLocator, DefaultRootsStartBesideTheProgramThenTheDataFolders)
{
    const QStringList roots = MaterialLocator::defaultRoots();
    ASSERT_FALSE(roots.isEmpty());
    EXPECT_EQ(roots.front(), QDir::cleanPath(QCoreApplication::applicationDirPath()));
    const QString userData
        = QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    EXPECT_TRUE(roots.contains(userData));
    // Qt builds this path from the organization and application names, so both must be set before
    // the tests run.
    EXPECT_TRUE(userData.endsWith("Orvan Software/Pald Morse Trainer"));
    QStringList unique = roots;
    // removeDuplicates edits the list in place and returns how many entries it took out, hence the
    // copy and the 0.
    EXPECT_EQ(unique.removeDuplicates(), 0);
}

TEST(MaterialLocator, FindsMaterialInTheUserDataFolder)
{
    // The test main points XDG_DATA_HOME at a temporary folder.
    const QString userData = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    const QString file = userData + "/QSO Files/Own QSOs.txt";
    QDir().mkpath(QFileInfo(file).absolutePath());
    {
        // The file closes at the end of this block, so its bytes are written out before the
        // locator looks for it.
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("CQ DE QA1AA K\n");
    }
    const MaterialLocator locator;
    EXPECT_EQ(QDir::cleanPath(locator.resolve("\\QSO Files\\Own QSOs.txt")), QDir::cleanPath(file));
    EXPECT_TRUE(locator.listTextFiles(kQsoFilesFolder).contains("Own QSOs.txt"));
    // Unlike a MaterialFolder, this folder is shared by the tests of the program, so the file has
    // to be removed by hand.
    QFile::remove(file);
}

TEST(MenuCaption, AcceleratorMarkIsRemovedAndAmpersandsSurvive)
{
    // A doubled ampersand stands for a literal one and a single one marks the accelerator. In "Ham
    // &&&Eggs.txt" a pair gives one ampersand and the one left over is dropped, leaving "Ham
    // &Eggs.txt".
    const struct
    {
        const char *caption;
        const char *name;
    } cases[] = {
        {"1000 Common Words.txt", "1000 Common Words.txt"},
        {"&1000 Common Words.txt", "1000 Common Words.txt"},
        {"1000 Co&mmon Words.txt", "1000 Common Words.txt"},
        {"Ham && Eggs.txt", "Ham & Eggs.txt"},
        {"&Ham && Eggs.txt", "Ham & Eggs.txt"},
        {"Ham &&&Eggs.txt", "Ham &Eggs.txt"},
        {"&a&b.txt", "a&b.txt"}, // only the first single mark goes
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(fileNameFromCaption(c.caption), QString(c.name)) << c.caption;
}

TEST(MenuCaption, CaptionsRoundTripToTheStoredValue)
{
    // R&&D.txt already holds a pair, so the caption must double each ampersand; left alone, the
    // name would come back as R&D.txt.
    for (const QString name : {"1000 Common Words.txt", "Ham & Eggs.txt", "R&&D.txt", "Q.txt"}) {
        EXPECT_EQ(fileNameFromCaption(menuCaptionForFile(name)), name);
        EXPECT_EQ(storedValueForMenuChoice(kWordFilesFolder, menuCaptionForFile(name)),
                  "\\Word Files\\" + name);
    }
    EXPECT_EQ(storedValueForMenuChoice(kQsoFilesFolder, "&QSO.txt"), "\\QSO Files\\QSO.txt");
}

} // namespace
