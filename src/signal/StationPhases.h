#pragma once

/// The running phases in radians of the interfering stations' steady tone and buzz. The
/// session engine owns one pair and hands it to both of its stations, so the two run on one
/// tone and one buzz from character to character and from session to session; each engine
/// starts at 0. Main thread only.
struct StationPhases
{
    double carrier = 0.0; ///< phase of the steady interfering tone
    double buzz = 0.0; ///< phase of the buzz modulation
};
