#pragma once

#include <vector>

/// How the trainer introduces the character a lesson has just gained: the newest character
/// alone a few times, each followed by a word gap, then one short mixed group of it and the
/// two characters before it in the learning order. Pure functions, any thread.
namespace CharacterIntroduction {

/// Times the new character is played alone.
inline constexpr int kRepeats = 3;

/// The master positions to play for a lesson of lessonSize whose newest character is at
/// position lessonSize; 0 is a word gap. With fewer than two characters before it the group
/// mixes only those there are. Empty for a lesson size below 1.
std::vector<int> sequence(int lessonSize);

} // namespace CharacterIntroduction
