#include "material/RandomCut.h"

#include <cstdint>
#include <vector>

#include "util/RandomGenerator.h"

namespace {

// Counts the entries still present by prefix, so the r-th remaining entry is found in
// O(log n) instead of shifting the list after every removal.
class RemainingEntries
{
public:
    explicit RemainingEntries(qsizetype count)
        : m_tree(static_cast<std::size_t>(count) + 1, 0)
    {
        for (qsizetype i = 1; i <= count; ++i) {
            m_tree[static_cast<std::size_t>(i)] += 1;
            const qsizetype parent = i + (i & -i);
            if (parent <= count)
                m_tree[static_cast<std::size_t>(parent)] += m_tree[static_cast<std::size_t>(i)];
        }
        m_highBit = 1;
        while (m_highBit * 2 <= count)
            m_highBit *= 2;
    }

    /// Index (0-based, in the original list) of the remaining entry of rank r (0-based).
    qsizetype find(qsizetype r) const
    {
        qsizetype position = 0;
        const auto count = static_cast<qsizetype>(m_tree.size()) - 1;
        for (qsizetype step = m_highBit; step > 0; step /= 2) {
            const qsizetype next = position + step;
            if (next <= count && m_tree[static_cast<std::size_t>(next)] <= r) {
                position = next;
                r -= m_tree[static_cast<std::size_t>(next)];
            }
        }
        return position; // the entry sits at 1-based tree position + 1
    }

    void remove(qsizetype index)
    {
        const auto count = static_cast<qsizetype>(m_tree.size()) - 1;
        for (qsizetype i = index + 1; i <= count; i += i & -i)
            m_tree[static_cast<std::size_t>(i)] -= 1;
    }

private:
    std::vector<qsizetype> m_tree;
    qsizetype m_highBit = 1;
};

} // namespace

void cutToRandomSample(QList<QByteArray> &entries, qsizetype limit, const RandomDraws &random)
{
    if (limit < 0 || entries.size() <= limit)
        return;
    const qsizetype total = entries.size();
    RemainingEntries remaining(total);
    std::vector<bool> removed(static_cast<std::size_t>(total), false);
    for (qsizetype count = total; count > limit; --count) {
        const qsizetype rank = random.below(static_cast<std::int32_t>(count));
        const qsizetype index = remaining.find(rank);
        remaining.remove(index);
        removed[static_cast<std::size_t>(index)] = true;
    }
    QList<QByteArray> kept;
    kept.reserve(limit);
    for (qsizetype i = 0; i < total; ++i) {
        if (!removed[static_cast<std::size_t>(i)])
            kept.append(std::move(entries[i]));
    }
    entries = std::move(kept);
}
