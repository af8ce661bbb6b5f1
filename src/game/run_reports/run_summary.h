#pragma once
// --summary FILE: the figures of each run in a small JSON file that tools read (tools/balance).
// A settled run is appended once and never written again; only the run in progress and the
// closing lines after it are written over at each change of the run's state, so the file is
// whole JSON whenever the program stops, and a long play does not rewrite its history. The
// file is written in place (a link is written through), never replaced. --runs N ends the
// program once N runs have been settled. The format is in docs/CONTENT.md.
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
    struct Run {
        int startStage = 0;
        bool settled = false;
        int revives = 0;
        int score = 0;
        int bankBefore = 0, bankAfter = 0; // the stored balance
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
    // Appends the runs settled since the last write, then writes the run in progress and the
    // end of the file after them.
    void Write();
    std::string Head() const;
    std::string Tail() const;

    std::string _file;
    std::FILE* _out = nullptr;
    long _kept = 0;         // bytes of the file that stay: the head and the settled runs
    long _end = 0;          // bytes written so far; past the end of what is wanted, blanks
    size_t _keptRuns = 0;   // settled runs in the file
    long _runsToPlay = 0; // 0: no limit
    uint64_t _seed = 0;
    std::vector<Run> _runs;
    bool _inRun = false;
    int _lastState = -1;
    int _lastCoin = 0;
    int _lastRevives = 0;
    int _lastShells = -1;
    long _settled = 0;
};
