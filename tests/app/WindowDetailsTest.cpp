/*
 * Drives the trainer's main window with real key, mouse and context menu events and checks its
 * captions, spoken names, Tab order, setup dialog, MP3 error box and popup menus. Each test makes
 * its own window through shownWindow or, where keyboard focus matters, activeWindow, and finds the
 * widgets by object name. Settings go into m_store before the window is made, so that it starts
 * from them. A dialog or menu that holds up its caller is dealt with by a timer started
 * beforehand.
 */
#include <memory>

#include <gtest/gtest.h>

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include "TrainerWindowFixture.h"
#include "app/TPaldMainForm.h"
#include "app/widgets/TConfigureForm.h"
#include "recording/Recorder.h"
#include "session/SessionEngine.h"
#include "settings/widgets/RadioGroup.h"

namespace {

QString accessibleName(QObject *object)
{
    // The interface belongs to Qt's accessibility cache, so it is not deleted here. An object
    // without one gives an empty name, which fails the comparison in the caller.
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(object);
    return face ? face->text(QAccessible::Name) : QString();
}

// What the window shows and how it is reached from the keyboard and by screen readers.
class WindowDetailsTest : public TrainerWindowFixture
{
protected:
    // Takes the options by value, so a test can change them first and move them in. The pending
    // show and layout events are handled before the return, as the tests ask for visibility and
    // positions straight away.
    std::unique_ptr<TPaldMainForm> shownWindow(TPaldMainForm::Options options)
    {
        auto window = std::make_unique<TPaldMainForm>(std::move(options));
        window->show();
        QApplication::processEvents();
        return window;
    }

    // Only a widget of the active window can be QApplication::focusWidget(), which tabRound sends
    // its keys to. The wait is an EXPECT because an ASSERT cannot be used in a function that
    // returns a value.
    std::unique_ptr<TPaldMainForm> activeWindow()
    {
        auto window = shownWindow(windowOptions(5));
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        return window;
    }

    /// The widgets Tab visits from the first toolbar button on, once round the window.
    static QList<QWidget *> tabRound(TPaldMainForm &window)
    {
        QWidget *first = child<QWidget>(window, "ToolButton3");
        first->setFocus(Qt::TabFocusReason);
        QList<QWidget *> visited{first};
        // The round ends when the focus is back at the first button or nowhere. The limit of 200
        // ends it too when Tab is caught in a circle that leaves the first button out.
        for (int i = 0; i < 200; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget *now = QApplication::focusWidget();
            if (!now || now == first)
                break;
            visited << now;
        }
        return visited;
    }
};

TEST_F(WindowDetailsTest, TheFadingChoicesShowTheirCaptions)
{
    auto window = shownWindow(windowOptions(5));
    child<QCheckBox>(*window, "QSBCheckBox")->click();
    // caption is the text of the label inside the group, spoken the accessible name of the group
    // itself. They differ on purpose: the label reads "Speed" where the group is announced as "QSB
    // Speed".
    const struct
    {
        const char *group;
        const char *caption;
        const char *spoken;
    } groups[]
        = {{"QSBModeRadioGroup", "Speed", "QSB Speed"}, {"QSBTypeRadioGroup", "Type", "QSB Type"}};
    for (const auto &g : groups) {
        auto *group = child<RadioGroup>(*window, g.group);
        auto *caption = group->findChild<QLabel *>(QStringLiteral("Caption"));
        ASSERT_NE(caption, nullptr) << g.group;
        EXPECT_EQ(caption->text(), QLatin1String(g.caption));
        EXPECT_TRUE(caption->isVisible()) << g.group;
        EXPECT_EQ(accessibleName(group), QLatin1String(g.spoken));
    }
}

TEST_F(WindowDetailsTest, TheSetupDialogOpensCentredOnTheScreenEveryTime)
{
    auto window = shownWindow(windowOptions(5));
    // In the corner, the window's own centre is away from the screen's, so a dialog centred on the
    // window would not pass for one centred on the screen.
    window->move(0, 0);
    QApplication::processEvents();
    const QPoint screenCentre = window->screen()->availableGeometry().center();
    QList<QPoint> centres;
    for (int opening = 0; opening < 2; ++opening) {
        // Started before showSetup, because nothing after that call runs the event loop: the
        // callback has to run while the dialog is open, and it is what closes the dialog.
        QTimer::singleShot(0, window.get(), [&] {
            TConfigureForm &form = window->configureForm();
            centres << form.frameGeometry().center();
            // Moved away by the user; the next opening is centred again.
            form.move(5, 5);
            form.storeAndClose();
        });
        window->showSetup();
    }
    // Two centres show that the callback ran in both openings. The distance below adds the offsets
    // across and down: 6 and 4 still pass, 6 and 5 do not.
    ASSERT_EQ(centres.size(), 2);
    // The first time the frame is not known yet: its few pixels may shift the centre.
    for (const QPoint &centre : centres)
        EXPECT_LE((centre - screenCentre).manhattanLength(), 10)
            << centre.x() << "," << centre.y() << " against " << screenCentre.x() << ","
            << screenCentre.y();
}

TEST_F(WindowDetailsTest, AnMp3StreamThatCannotBeOpenedIsShownWithTheErrorIcon)
{
    TPaldMainForm::Options options = windowOptions(5);
    // With no handler set, the window shows a real QMessageBox, which is what the poll below looks
    // for.
    options.messageHandler = {};
    auto window = shownWindow(std::move(options));
    if (!window->engine().recorder().mp3Offered())
        GTEST_SKIP() << "no MP3 encoder library here";
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString title;
    // The box opens from the event loop just after the command has returned.
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, window.get(), [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (box == nullptr)
            return;
        // Stopped before the box is accepted, so that no later tick handles it again. Icon and
        // title are read while the box is still open.
        poll.stop();
        icon = box->icon();
        title = box->windowTitle();
        box->accept();
    });
    poll.start();
    // The folder is never created, so the file cannot be opened.
    window->recordAudioFile(m_dir.filePath(QStringLiteral("no-such-folder/take")),
                            RecordingType::Mp3);
    // The title doubles as the sign that the box was seen; the icon is set before it, so both are
    // ready when the wait ends.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !title.isEmpty(); }, 5000));
    EXPECT_EQ(title, QStringLiteral("Cannot continue with MP3 Recording"));
    EXPECT_EQ(icon, QMessageBox::Critical);
}

TEST_F(WindowDetailsTest, ScreenReadersHearHumanNames)
{
    auto window = shownWindow(windowOptions(5));
    auto *toolBar = child<QToolBar>(*window, "ToolBar1");
    EXPECT_EQ(accessibleName(toolBar), QStringLiteral("Commands"));
    // None of the spoken texts equals its object name, so a window that merely passed on object
    // names would fail.
    const struct
    {
        const char *name;
        const char *spoken;
    } controls[] = {{"Sent", "Sent Morse text"},
                    {"PitchSpinner", "Pitch"},
                    {"CharacterCountSpinEdit", "Characters"}};
    for (const auto &c : controls)
        EXPECT_EQ(accessibleName(child<QWidget>(*window, c.name)), QLatin1String(c.spoken));
    EXPECT_EQ(accessibleName(child<QWidget>(*window, "ToolButton3")), QStringLiteral("Start"));
}

TEST_F(WindowDetailsTest, TabReachesTheToolbarAndEntersEachChoiceAtItsCheckedItem)
{
    m_store->write(Setting::Speed, 4);
    m_store->write(Setting::NoiseLevel, 2);
    auto window = activeWindow();
    const QList<QWidget *> visited = tabRound(*window);
    QStringList names;
    for (QWidget *w : visited)
        names << w->objectName();
    // Stop and Check Copy are disabled until a session runs or has ended.
    for (const char *button : {"ToolButton3", "Progress1", "ToolButton1", "ToolButton10"})
        EXPECT_TRUE(names.contains(QLatin1String(button)))
            << button << ": " << names.join(' ').toStdString();
    EXPECT_TRUE(names.contains(QStringLiteral("Sent")));

    // The 4 and 2 are the values stored above. The 7 is not written by this test: it is where the
    // window starts. Each is above 0, so the item to its left exists.
    const struct
    {
        const char *group;
        int checked;
    } groups[] = {{"RadioGroup1", 4}, {"NoiseRadioGroup", 2}, {"SignalRadioGroup", 7}};
    for (const auto &g : groups) {
        auto *group = child<RadioGroup>(*window, g.group);
        QList<QWidget *> items;
        for (QWidget *w : visited)
            if (w->parentWidget() == group)
                items << w;
        // The unchecked items must not be Tab stops; they are reached with the arrows.
        ASSERT_EQ(items.size(), 1) << g.group << " is one stop of the Tab round";
        EXPECT_EQ(items.first(), group->button(g.checked)) << g.group;

        // Space on the item reached changes nothing; the arrows move the choice.
        items.first()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(items.first(), Qt::Key_Space);
        EXPECT_EQ(group->itemIndex(), g.checked) << g.group;
        QTest::keyClick(items.first(), Qt::Key_Left);
        EXPECT_EQ(group->itemIndex(), g.checked - 1) << g.group;
        EXPECT_EQ(QApplication::focusWidget(), group->button(g.checked - 1)) << g.group;
    }
    // After the change, Tab enters the group at the new choice.
    const QList<QWidget *> again = tabRound(*window);
    // The loop moved this group from 7 to 6, so the second round must meet button 6 and pass over
    // button 7.
    EXPECT_TRUE(again.contains(child<RadioGroup>(*window, "SignalRadioGroup")->button(6)));
    EXPECT_FALSE(again.contains(child<RadioGroup>(*window, "SignalRadioGroup")->button(7)));
}

TEST_F(WindowDetailsTest, TheWordsMenuOpensFromTheKeyboard)
{
    const QString folder = m_dir.filePath(QStringLiteral("Word Files"));
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile list(QDir(folder).filePath(QStringLiteral("alpha.txt")));
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    list.write("cat\ndog\n");
    // Closing writes the buffered text out, so the list is complete on disk before the window is
    // made.
    list.close();
    m_store->write(Setting::Letters, 40);
    auto window = activeWindow();
    auto *words = child<QToolButton>(*window, "ToolButton7");
    ASSERT_TRUE(words->isVisible());
    words->setFocus(Qt::TabFocusReason);
    QWidget *popup = nullptr;
    // Runs while the menu is open inside keyClick, and closes it so that the key press can return.
    // If no popup is open, the pointer stays null and the comparison below fails.
    QTimer::singleShot(0, window.get(), [&] {
        popup = QApplication::activePopupWidget();
        if (popup)
            popup->close();
    });
    QTest::keyClick(words, Qt::Key_Down);
    EXPECT_EQ(popup, child<QMenu>(*window, "WordsPopupMenu"));
    EXPECT_TRUE(window->engine().idle()) << "opening the menu plays nothing";
}

TEST_F(WindowDetailsTest, TheMenuKeyOpensTheCopyAreasMenu)
{
    auto window = activeWindow();
    auto *sent = child<QTextEdit>(*window, "Sent");
    sent->setFocus(Qt::TabFocusReason);
    // What the desktop sends the focused control for the menu key.
    const QPoint inside = sent->rect().center();
    QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, inside, sent->mapToGlobal(inside));
    QApplication::sendEvent(sent, &menuKey);
    auto *menu = child<QMenu>(*window, "PopupMenu1");
    // Checked right after sendEvent has returned, so this menu must open without holding up its
    // caller, and the test closes it itself.
    EXPECT_TRUE(menu->isVisible());
    menu->close();
}

} // namespace
namespace {

TEST_F(WindowDetailsTest, TheLessonStripIsInScreenOrderAndAClickTakesTheFocus)
{
    auto window = activeWindow();
    // A lesson that has grown since the window was made: its buttons are new.
    child<QSpinBox>(*window, "CharacterCountSpinEdit")->setValue(5);
    QApplication::processEvents();
    QStringList round;
    for (QWidget *w : tabRound(*window))
        round << w->objectName();
    const QStringList expected{
        QStringLiteral("WeightingCheckBox"),    QStringLiteral("LessonCharacter1"),
        QStringLiteral("LessonCharacter2"),     QStringLiteral("LessonCharacter3"),
        QStringLiteral("LessonCharacter4"),     QStringLiteral("LessonCharacter5"),
        QStringLiteral("LessonStripIntroduce"), QStringLiteral("Sent")};
    // The round starts at the toolbar, so the expected run of eight names is looked for inside it.
    // An index of -1 must stop the test, as mid would then compare the wrong stretch.
    const qsizetype at = round.indexOf(expected.first());
    ASSERT_GE(at, 0) << round.join(' ').toStdString();
    EXPECT_EQ(round.mid(at, expected.size()).join(' ').toStdString(),
              expected.join(' ').toStdString());

    auto *third = child<QToolButton>(*window, "LessonCharacter3");
    QTest::mouseClick(third, Qt::LeftButton);
    // By default a QToolButton takes the focus from Tab but not from a click, so the strip's
    // buttons need a wider focus policy for this to hold.
    EXPECT_EQ(QApplication::focusWidget(), third);

    // In a lesson wider than the strip, the first character scrolls into view when Tab
    // reaches it (the newest one is in view).
    child<QSpinBox>(*window, "CharacterCountSpinEdit")->setValue(40);
    // Handling one round of events can post more, such as a layout change that is followed by
    // scrolling, so a single pass may be too few.
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
    auto *first = child<QToolButton>(*window, "LessonCharacter1");
    // A button scrolled out of the strip still counts as visible to isVisible(); only its empty
    // visible region shows that it is out of view.
    ASSERT_TRUE(first->visibleRegion().isEmpty()) << "the lesson fits: nothing to scroll";
    // The check box comes just before the first character in the Tab order checked above, so one
    // Tab is enough to reach it.
    child<QWidget>(*window, "WeightingCheckBox")->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), first);
    EXPECT_FALSE(first->visibleRegion().isEmpty());
}

} // namespace
