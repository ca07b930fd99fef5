/*
 * Decides at a drop's end whether the remembered file plays; a refusal returns nothing and leaves
 * the stored name unchanged.
 */
#include "material/DropState.h"

bool isTextFileName(const QString &name)
{
    return name.contains(QLatin1String(".TXT"), Qt::CaseInsensitive);
}

std::optional<QString> DropState::fileToPlay(bool lessonFull, bool sessionActive) const
{
    if (sessionActive || !lessonFull)
        return std::nullopt;
    if (m_lastName.isEmpty() || !isTextFileName(m_lastName))
        return std::nullopt;
    return m_lastName;
}
