#pragma once

#include <functional>
#include <span>

#include <QHash>
#include <QIcon>
#include <QKeyCombination>
#include <QStyle>

class QAction;
class QObject;
class QString;
class QMenu;
class QToolBar;

/// What a toolbar command runs; the window maps each to its handler in one place.
enum class TrainerCommand
{
    None,
    Start,
    TextFile,
    Words,
    Qsos,
    CallsignLadder,
    ProficiencyTest,
    Stop,
    CheckCopy,
    Progress,
    Setup,
    Finish,
};

/// One entry of the trainer's toolbar: a command, or a separator when it has no caption.
struct ToolbarCommand
{
    /// The objectName of the action and of its button; null for an unnamed separator.
    const char *name = nullptr;
    /// What the command runs; None for a separator.
    TrainerCommand command = TrainerCommand::None;
    /// Caption and hint, translated in the main window's context; no caption: a separator.
    const char *caption = nullptr;
    const char *hint = nullptr;
    /// The desktop's icon name, and the style's picture when neither it nor ours is there.
    const char *icon = nullptr;
    QStyle::StandardPixmap fallback = QStyle::SP_CustomBase;
    /// No key: no shortcut.
    QKeyCombination shortcut{};
};

/// The desktop's icon of that name; without one our own picture in the window's colours, and
/// the style's picture for a name we draw none for. Main thread only.
QIcon themedIcon(const QString &name, QStyle::StandardPixmap fallback, const QStyle *style);

/// Fills a toolbar with the commands of the table, in its order; the actions are children of
/// owner, and each one triggered hands its command to run. Returns the actions and named
/// separators by objectName. Main thread only.
QHash<QString, QAction *> addToolbarCommands(QToolBar &bar, std::span<const ToolbarCommand> table,
                                             QObject *owner,
                                             std::function<void(TrainerCommand)> run);

/// Gives a toolbar command a drop-down menu, opened with the arrow beside the button or from
/// the keyboard with Down, Alt+Down or F4. Main thread only.
void attachDropDownMenu(QToolBar &bar, QAction *action, QMenu *menu);
