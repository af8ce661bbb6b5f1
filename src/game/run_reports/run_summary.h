#pragma once
// --summary FILE: the figures of each run in a small JSON file that tools read (tools/balance).
// A run is appended once it is over (settled, or followed by the next) and never written
// again; only the runs still open and the closing lines after them are written over at each
// change of the run's state, so the file is whole JSON whenever the program stops, and a long
// play does not rewrite its history. The file is written in place (a link is written
// through), never replaced. --runs N ends the program once N runs have been settled. The
// format is in docs/CONTENT.md. Besides the stages it follows the bank: what is earned and
// spent from the start of one run to the start of the next (so a run's figures include the
// bonus video of its settlement and the shopping after it), and the power-up levels, for
// careers of many runs on one data folder.
#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/component.h"

namespace eng {
class Engine;
}

class RunSummary : public eng::Component {
public:
    template <class R> static void Reflect(R&) {}

    // Places the summary on a persistent object when the run was started with --summary or
    // --runs; returns whether it did.
    static bool PlaceIfAsked(eng::Engine& engine);

    struct Stage {
        int stage = 0;
        bool cleared = false;
        double seconds = 0; // of play, pauses and screens left out
        int shells = 0;     // fired
        int coins = 0;      // picked up in the arena
        int revives = 0;
    };
    // The seven stored power-up levels, in the order of CannonPowerUpType.
    using Levels = std::array<int32_t, 7>;
    static Levels StoredLevels();
    // Rises and falls of the stored balance.
    struct Bank {
        int64_t earned = 0, spent = 0;
    };
    struct Run {
        int startStage = 0;
        bool settled = false;
        int revives = 0;
        int score = 0;
        int bankBefore = 0, bankAfter = 0; // the stored balance
        int bestBefore = 0, bestAfter = 0; // the stored best stage at the start and the settlement
        Bank bank;                         // from this run's start to the next one's
        Levels levels{}, levelsAfter{};    // at the start, and at the next run's start (or now)
        std::vector<Stage> stages;
    };

    ~RunSummary() override;
    void Setup(std::string file, long runsToPlay, uint64_t seed);
    const std::vector<Run>& runs() const { return _runs; }
    std::string ToJson() const;
    // One run's record, as it stands in the file's "runs".
    static std::string RunJson(const Run& run);

    void Update() override;

private:
    // Appends the runs that are over since the last write, then writes the runs still open
    // and the end of the file after them.
    void Write();
    std::string Head() const;
    std::string Tail() const;
    void FollowBank();

    std::string _file;
    std::FILE* _out = nullptr;
    long _kept = 0;         // bytes of the file that stay: the head and the settled runs
    long _end = 0;          // bytes written so far; past the end of what is wanted, blanks
    size_t _keptRuns = 0;   // runs that are over, in the file
    long _runsToPlay = 0; // 0: no limit
    uint64_t _seed = 0;
    std::vector<Run> _runs;
    bool _inRun = false;
    int _lastState = -1;
    int _lastCoin = 0;
    int _lastRevives = 0;
    int _lastShells = -1;
    long _settled = 0;
    int64_t _lastBank = -1; // -1 until the player data is loaded
    Bank _beforeRuns;       // before the first run: the shopping of the first menu visit
};
