#include "app/WindowPlacement.h"

#include <algorithm>

#include <QGuiApplication>
#include <QLayout>
#include <QMainWindow>
#include <QWidget>

#include "settings/SettingsStore.h"

void updateWindowMinimumSize(QWidget &window, QSize outerMinimum)
{
    // The limits hold for the outer window; the frame the window manager adds is taken off.
    const int frameWidth = std::max(0, window.frameGeometry().width() - window.geometry().width());
    const int frameHeight
        = std::max(0, window.frameGeometry().height() - window.geometry().height());
    // With large desktop fonts the controls may need more than that; they never get less.
    QSize limit(outerMinimum.width() - frameWidth, outerMinimum.height() - frameHeight);
    if (QLayout *main = window.layout())
        limit = limit.expandedTo(main->minimumSize());
    // A main window's layout counts its bars at less than they take, so the room the client
    // area lacks now is added to the window as it is. Only once it is laid out (shown).
    const auto *mainWindow = qobject_cast<const QMainWindow *>(&window);
    if (const QWidget *client = mainWindow ? mainWindow->centralWidget() : nullptr;
        client && client->isVisible()) {
        limit = limit.expandedTo(window.size() + client->minimumSizeHint() - client->size());
    }
    window.setMinimumSize(limit);
}

void restoreWindowPlacement(QWidget &window, const SettingsStore &store)
{
    const QString section = QLatin1String(Setting::kFormState);
    // Until a placement was saved the window keeps the place the system gives it.
    if (!store.ReadBool(section, QLatin1String(Setting::FormSaved.name), false))
        return;
    const QRect current
        = window.normalGeometry().isValid() ? window.normalGeometry() : window.geometry();
    const int left
        = store.ReadInteger(section, QLatin1String(Setting::FormLeft.name), current.left());
    const int top = store.ReadInteger(section, QLatin1String(Setting::FormTop.name), current.top());
    // Right and bottom are left plus width and top plus height, one more than QRect::right() and
    // bottom(): left 100 and width 800 give 900, not 899.
    const int right = store.ReadInteger(section, QLatin1String(Setting::FormRight.name),
                                        left + current.width());
    const int bottom = store.ReadInteger(section, QLatin1String(Setting::FormBottom.name),
                                         top + current.height());
    QRect placed(left, top, std::max(0, right - left), std::max(0, bottom - top));
    // Only the top left corner is tested, and the size is kept when the window moves.
    if (!QGuiApplication::screenAt(placed.topLeft()))
        placed.moveTo(0, 0);
    const bool maximized
        = store.ReadBool(section, QLatin1String(Setting::FormMaximized.name), false);
    // The maximised state comes off first and goes back on last, so that the stored rectangle
    // becomes the size the window returns to.
    window.setWindowState(window.windowState() & ~(Qt::WindowMaximized | Qt::WindowMinimized));
    window.setGeometry(placed);
    if (maximized)
        window.setWindowState(window.windowState() | Qt::WindowMaximized);
}

void saveWindowPlacement(const QWidget &window, SettingsStore &store)
{
    const QString section = QLatin1String(Setting::kFormState);
    // For a maximised window this is the size it had before, not the full screen.
    const QRect normal
        = window.normalGeometry().isValid() ? window.normalGeometry() : window.geometry();
    store.WriteBool(section, QLatin1String(Setting::FormMaximized.name), window.isMaximized());
    store.WriteInteger(section, QLatin1String(Setting::FormLeft.name), normal.left());
    store.WriteInteger(section, QLatin1String(Setting::FormTop.name), normal.top());
    store.WriteInteger(section, QLatin1String(Setting::FormRight.name),
                       normal.left() + normal.width());
    store.WriteInteger(section, QLatin1String(Setting::FormBottom.name),
                       normal.top() + normal.height());
    // Restoring ignores the other values until this flag is set.
    store.WriteBool(section, QLatin1String(Setting::FormSaved.name), true);
}
