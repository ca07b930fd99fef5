#pragma once

#include <memory>

#include <QObject>
#include <QPalette>

class DesktopColorScheme;

/// The trainer's colours: the "Theme" setting (0 as the desktop prefers, 1 light, 2 dark)
/// applied to the application's palette. A palette the program started with is kept where
/// it already has the wanted lightness, so Light on a light desktop changes nothing. Main
/// thread only.
class AppTheme : public QObject
{
    Q_OBJECT

public:
    enum Choice
    {
        System = 0,
        Light = 1,
        Dark = 2
    };

    explicit AppTheme(QObject *parent = nullptr);
    /// Gives the application back the palette it started with.
    ~AppTheme() override;

    /// Applies the choice; System asks the desktop and follows it from then on. Main thread
    /// only.
    void setChoice(int choice);
    int choice() const { return m_choice; }
    /// Whether dark colours are shown now.
    bool showsDark() const;

    /// The program's dark palette: light text on near-black, as the copy markup expects.
    static QPalette darkPalette();
    /// Whether a palette is a dark one (its window colour is).
    static bool isDark(const QPalette &palette);

private:
    void apply();

    int m_choice = System;
    QPalette m_startPalette;
    bool m_changed = false;
    std::unique_ptr<DesktopColorScheme> m_desktop;
};
