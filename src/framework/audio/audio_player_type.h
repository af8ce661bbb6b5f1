#pragma once
// A player's kind is a plain integer; any value other than these is a player that neither
// sound switch touches.
namespace Zeph::Audio {

struct AudioPlayerType {
    static constexpr int BGM = 0;
    static constexpr int SFX = 1;
};

} // namespace Zeph::Audio
