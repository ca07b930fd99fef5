#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

/// A fresh temporary folder for one test, with a helper that writes files into it.
class MaterialFolder
{
public:
    MaterialFolder() { EXPECT_TRUE(m_dir.isValid()); }

    QString path() const { return m_dir.path(); }

    /// Writes bytes to the relative path (folders made as needed); returns the full path.
    QString write(const QString &relative, const QByteArray &bytes) const
    {
        const QString full = m_dir.filePath(relative);
        QDir().mkpath(QFileInfo(full).absolutePath());
        QFile file(full);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << full.toStdString();
        EXPECT_EQ(file.write(bytes), bytes.size());
        return full;
    }

private:
    QTemporaryDir m_dir;
};
