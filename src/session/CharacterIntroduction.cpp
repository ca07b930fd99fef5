#include "session/CharacterIntroduction.h"

#include <array>

namespace CharacterIntroduction {

std::vector<int> sequence(int lessonSize)
{
    std::vector<int> positions;
    if (lessonSize < 1)
        return positions;
    const int newest = lessonSize;
    for (int i = 0; i < kRepeats; ++i) {
        positions.push_back(newest);
        positions.push_back(0);
    }
    // A fixed mix rather than a draw: the introduction takes nothing from the generator
    // that the sessions draw from, and the new character stands in every other place.
    const int before = lessonSize > 1 ? lessonSize - 1 : newest;
    const int earlier = lessonSize > 2 ? lessonSize - 2 : before;
    const std::array group{newest, before, newest, earlier, before, newest, earlier, newest};
    positions.insert(positions.end(), group.begin(), group.end());
    positions.push_back(0);
    return positions;
}

} // namespace CharacterIntroduction
