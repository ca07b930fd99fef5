/*
 * Builds the toolbar's actions from a table and gives chosen buttons a drop-down menu. Each table
 * entry becomes a separator or an action with icon, shortcut and hint, and a triggered action
 * passes its command to the one run callback. The returned map lets the caller find actions by
 * name, for example to hand one to attachDropDownMenu, which needs the action to be in the bar
 * already.
 */
#include "app/TrainerToolBar.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

#include "app/ToolbarIcons.h"

namespace {

/// Opens a drop-down button's menu from the keyboard: Down, Alt+Down or F4.
class MenuKeyFilter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *button = qobject_cast<QToolButton *>(watched);
        if (!button || event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        // Alt and the keypad flag are masked out before the test, so Down and Alt+Down pass, while
        // Shift+Down or Ctrl+Down leaves a bit set and goes on to the button.
        const bool opens = key->key() == Qt::Key_F4
            || (key->key() == Qt::Key_Down
                && (key->modifiers() & ~(Qt::AltModifier | Qt::KeypadModifier)) == 0);
        if (!opens)
            return false;
        // showMenu returns only when the menu has closed; the key is then reported as handled, so
        // the button does not see it.
        button->showMenu();
        return true;
    }
};

/// The hint of a command with its keyboard shortcut, when it has one.
QString hintWithShortcut(const QString &hint, const QKeySequence &shortcut)
{
    if (shortcut.isEmpty())
        return hint;
    return QStringLiteral("%1 (%2)").arg(hint, shortcut.toString(QKeySequence::NativeText));
}

} // namespace

// Tries the desktop theme, then the drawn picture, then the style's standard icon.
QIcon themedIcon(const QString &name, QStyle::StandardPixmap fallback, const QStyle *style)
{
    if (QIcon::hasThemeIcon(name))
        return QIcon::fromTheme(name);
    const QIcon drawn = drawnToolbarIcon(name, QApplication::palette());
    return drawn.isNull() ? style->standardIcon(fallback) : drawn;
}

QHash<QString, QAction *> addToolbarCommands(QToolBar &bar, std::span<const ToolbarCommand> table,
                                             QObject *owner,
                                             std::function<void(TrainerCommand)> run)
{
    QHash<QString, QAction *> actions;
    for (const ToolbarCommand &command : table) {
        if (!command.caption) {
            QAction *separator = bar.addSeparator();
            // Only a named separator enters the map; the others cannot be looked up later.
            if (command.name) {
                separator->setObjectName(QLatin1String(command.name));
                actions.insert(QLatin1String(command.name), separator);
            }
            continue;
        }
        // An empty QKeyCombination holds Qt::Key_unknown, not 0.
        const Qt::Key key = command.shortcut.key();
        const QKeySequence shortcut = key == Qt::Key(0) || key == Qt::Key_unknown
            ? QKeySequence()
            : QKeySequence(command.shortcut);
        const QString hint = QCoreApplication::translate("TPaldMainForm", command.hint);
        auto *action
            = new QAction(themedIcon(QLatin1String(command.icon), command.fallback, bar.style()),
                          QCoreApplication::translate("TPaldMainForm", command.caption), owner);
        action->setObjectName(QLatin1String(command.name));
        action->setShortcut(shortcut);
        action->setToolTip(hintWithShortcut(hint, shortcut));
        action->setStatusTip(hint);
        bar.addAction(action);
        if (QWidget *button = bar.widgetForAction(action)) {
            button->setObjectName(QLatin1String(command.name));
            // Reached with Tab like every other control; a click leaves the focus where it is.
            button->setFocusPolicy(Qt::TabFocus);
        }
        if (command.command != TrainerCommand::None) {
            // Each connection keeps its own copy of run, so the callback outlives this call. With
            // owner as the context, the connection ends when owner is destroyed.
            QObject::connect(action, &QAction::triggered, owner,
                             [run, which = command.command] { run(which); });
        }
        actions.insert(QLatin1String(command.name), action);
    }
    return actions;
}

void attachDropDownMenu(QToolBar &bar, QAction *action, QMenu *menu)
{
    action->setMenu(menu);
    if (auto *button = qobject_cast<QToolButton *>(bar.widgetForAction(action))) {
        // The button itself still triggers the action; only the arrow part opens the menu.
        button->setPopupMode(QToolButton::MenuButtonPopup);
        // The filter is the button's child and is deleted with it.
        button->installEventFilter(new MenuKeyFilter(button));
    }
}
