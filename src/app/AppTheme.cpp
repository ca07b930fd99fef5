/*
 * Sets the application's palette from the theme choice. The palette found at construction is the
 * base: it is used again wherever its lightness already suits, and the destructor puts it back.
 * setChoice() and the desktop's change signal both end in apply(), which works out the wanted
 * palette afresh.
 */
#include "app/AppTheme.h"

#include <QApplication>

#include "app/DesktopColorScheme.h"
#include "app/IndicatorOutlineStyle.h"

AppTheme::AppTheme(QObject *parent)
    : QObject(parent)
    , m_startPalette(QApplication::palette())
{ }

AppTheme::~AppTheme()
{
    // A palette this object did not change is left alone, so one set elsewhere survives.
    if (m_changed)
        QApplication::setPalette(m_startPalette);
}

QPalette AppTheme::darkPalette()
{
    QPalette p;
    const QColor window(0x2b, 0x2b, 0x2e);
    const QColor base(0x1e, 0x1e, 0x20);
    const QColor text(0xe6, 0xe6, 0xe6);
    const QColor disabled(0x80, 0x80, 0x80);
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, window);
    p.setColor(QPalette::ToolTipBase, base);
    p.setColor(QPalette::ToolTipText, text);
    p.setColor(QPalette::PlaceholderText, disabled);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, QColor(0x35, 0x35, 0x38));
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::BrightText, Qt::white);
    p.setColor(QPalette::Light, QColor(0x50, 0x50, 0x54));
    p.setColor(QPalette::Midlight, QColor(0x40, 0x40, 0x44));
    p.setColor(QPalette::Mid, QColor(0x30, 0x30, 0x33));
    p.setColor(QPalette::Dark, QColor(0x18, 0x18, 0x1a));
    p.setColor(QPalette::Shadow, Qt::black);
    p.setColor(QPalette::Highlight, QColor(0x3d, 0x7a, 0xd6));
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::Link, QColor(0x6c, 0xb4, 0xff));
    p.setColor(QPalette::LinkVisited, QColor(0xb0, 0x8c, 0xff));
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, disabled);
    return p;
}

bool AppTheme::isDark(const QPalette &palette)
{
    // Lightness runs from 0 to 255; the dark palette's window colour gives (0x2b + 0x2e) / 2,
    // about 44, and counts as dark.
    return palette.color(QPalette::Window).lightness() < 128;
}

void AppTheme::setChoice(int choice)
{
    // A stored number outside the enum, such as 7, falls back to System.
    m_choice = choice == Light || choice == Dark ? choice : System;
    if (m_choice == System && !m_desktop) {
        m_desktop = std::make_unique<DesktopColorScheme>();
        // Connected before start(), which may find an answer and signal it before it returns.
        connect(m_desktop.get(), &DesktopColorScheme::changed, this, &AppTheme::apply);
        m_desktop->start();
    }
    apply();
}

bool AppTheme::showsDark() const
{
    return isDark(QApplication::palette());
}

void AppTheme::apply()
{
    // The start palette decides while the desktop's preference is unknown.
    bool dark = isDark(m_startPalette);
    if (m_choice == Dark)
        dark = true;
    else if (m_choice == Light)
        dark = false;
    else if (m_desktop && m_desktop->preference() != DesktopColorScheme::Preference::Unknown)
        dark = m_desktop->preference() == DesktopColorScheme::Preference::Dark;
    QPalette wanted = m_startPalette;
    if (dark != isDark(m_startPalette))
        wanted = dark ? darkPalette() : QApplication::style()->standardPalette();
    // Repeated calls end here, without another palette change going to the widgets.
    if (wanted == QApplication::palette())
        return;
    // Before the palette: a new style puts the palette back to its own.
    if (isDark(wanted))
        IndicatorOutlineStyle::install();
    QApplication::setPalette(wanted);
    m_changed = true;
}
