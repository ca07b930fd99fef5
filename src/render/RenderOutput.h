#pragma once

#include <memory>

#include <QByteArray>
#include <QString>

class QTemporaryDir;

/// The two files a render writes -- the audio and the copy text beside it -- kept out of
/// sight until both are complete and then put in place together: both replace what was
/// there, or neither does, and a render that fails leaves every existing file as it was.
/// Where the file system allows it the two are unnamed files in the target's folder
/// (O_TMPFILE), linked in only at the end, so that even a render killed outright leaves
/// nothing behind; elsewhere they are written in a hidden folder beside the target that goes
/// with this object. Main thread only.
class RenderOutput
{
public:
    /// The targets as shown to the user; the bytes of their names in the file system when
    /// these are not what Qt makes of the shown names (a name in another encoding).
    RenderOutput(QString audioTarget, QString textTarget, QByteArray audioBytes = {},
                 QByteArray textBytes = {});
    ~RenderOutput();
    RenderOutput(const RenderOutput &) = delete;
    RenderOutput &operator=(const RenderOutput &) = delete;

    /// Checks that neither target is a folder and makes the two working files. False with a
    /// one-line reason in *error (prefixed "render: ").
    bool create(QString *error);

    /// The name the audio writer shows and takes its tag title from, and the open
    /// descriptor it writes to (-1: it creates that name itself). The same for the text.
    QString audioName() const { return m_audio.name; }
    int audioDescriptor() const { return m_audio.descriptor; }
    QString textName() const { return m_text.name; }
    int textDescriptor() const { return m_text.descriptor; }

    /// Puts both finished files in place. On failure both targets are as they were before;
    /// false with a one-line reason in *error (prefixed "render: "). The descriptors must
    /// be closed by their writers first (or left open; they are only linked).
    bool commit(QString *error);

private:
    struct Work
    {
        QString target;
        QByteArray bytes; // the target's name in the file system
        QString name;
        int descriptor = -1;
    };
    bool makeWorkFolder(QString *error);
    bool replaceTargets(QString *error);

    Work m_audio;
    Work m_text;
    std::unique_ptr<QTemporaryDir> m_folder;
    int m_folderDescriptor = -1;
};
