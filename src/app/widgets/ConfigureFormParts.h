#pragma once

#include <cstdint>

#include <QCheckBox>
#include <QLabel>
#include <QObject>
#include <QSpinBox>
#include <QString>

#include "settings/SettingKeys.h"

/// Small pieces the setup dialog's pages are built from, shared by its two source files.
/// Main thread only.
namespace ConfigureFormParts {

constexpr int kCallbackTag = 100;
constexpr int kMfjOrderTag = 101;
constexpr int kRecentAdditionsTag = 102;
constexpr std::uint32_t kAllLetters = 0x3FFFFFF;
constexpr int kCharactersPerRow = 10;
// The alphabet in two rows, A to M and N to Z.
constexpr int kLettersPerRow = 13;

inline constexpr char kTagProperty[] = "tag";

inline QLabel *boldLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    label->setWordWrap(true);
    return label;
}

/// A spinner over the range of the setting it shows.
inline QSpinBox *spinEdit(const QString &name, const IntSetting &setting, QWidget *parent)
{
    auto *spin = new QSpinBox(parent);
    spin->setObjectName(name);
    spin->setRange(setting.low, setting.high);
    return spin;
}

inline QCheckBox *optionBox(const QString &name, const QString &caption, int tag, QWidget *parent)
{
    auto *box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    box->setProperty(kTagProperty, tag);
    // A stored state of 2 shows grayed; once the user clicks, the box is a plain two-state box.
    QObject::connect(box, &QCheckBox::clicked, box, [box] { box->setTristate(false); });
    return box;
}

// Captions take '&' as a shortcut marker; a character's text must show as it is.
inline QString literalCaption(const QString &text)
{
    QString caption = text;
    caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return caption;
}

} // namespace ConfigureFormParts
