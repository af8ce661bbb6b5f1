#include "game/run_reports/run_summary.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

#include <nlohmann/json.hpp>

#include "arena/base_cannon.h"
#include "arena/cannon_manager.h"
#include "engine/core/log.h"
#include "engine/core/regular_file.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/frame/engine.h"
#include "flow/player_data/data_system.h"
#include "flow/player_data/game_system.h"

ENG_COMPONENT(RunSummary);

bool RunSummary::PlaceIfAsked(eng::Engine& engine) {
    const eng::Options& o = engine.options();
    if (o.summary.empty() && o.runs <= 0) return false;
    eng::SceneObject* object = engine.world().CreateObject("RunSummary");
    object->SetPersistent(true);
    object->AddComponent<RunSummary>()->Setup(o.summary, o.runs, o.seed.value_or(0));
    return true;
}

void RunSummary::Setup(std::string file, long runsToPlay, uint64_t seed) {
    _file = std::move(file);
    _runsToPlay = runsToPlay;
    _seed = seed;
    if (_file.empty()) return;
    std::string error;
    _out = eng::RegularFile::OpenForWriting(_file, false, error);
    if (!_out) eng::Log::Warning("run summary: " + error + "; no summary is kept");
    Write();
}

RunSummary::Levels RunSummary::StoredLevels() {
    return {DataSystem::SingleCannonLevel(),        DataSystem::SingleCannonShellCount(),
            DataSystem::SingleCannonFireRateLevel(), DataSystem::SingleCannonShieldLevel(),
            DataSystem::ItemChanceLevel(),           DataSystem::ItemBoomLevel(),
            DataSystem::ItemShellRecoverLevel()};
}

// Every change of the stored balance goes to the run under way, or the one just settled.
void RunSummary::FollowBank() {
    if (GameSystem::State() == GameState::None) return; // the player data is not loaded yet
    const int64_t bank = DataSystem::Coin();
    if (_lastBank >= 0 && bank != _lastBank) {
        Bank& to = _runs.empty() ? _beforeRuns : _runs.back().bank;
        (bank > _lastBank ? to.earned : to.spent) += bank > _lastBank ? bank - _lastBank : _lastBank - bank;
    }
    _lastBank = bank;
    if (!_runs.empty()) _runs.back().levelsAfter = StoredLevels();
}

void RunSummary::Update() {
    const GameState state = GameSystem::State();
    const bool changed = int(state) != _lastState;
    _lastState = int(state);
    const bool playing = state == GameState::Start || state == GameState::Playing;
    if (!_inRun && (state == GameState::Setup || playing)) {
        FollowBank(); // what happened up to now belongs to the run before
        _inRun = true;
        Run run;
        run.startStage = GameSystem::Level();
        run.bankBefore = DataSystem::Coin();
        run.bestBefore = DataSystem::Stage();
        run.levels = run.levelsAfter = StoredLevels();
        _runs.push_back(run);
        _lastCoin = GameSystem::Coin();
        _lastRevives = GameSystem::ReviveCount;
        _lastShells = -1;
    }
    FollowBank();
    if (!_inRun) {
        if (changed) Write();
        return;
    }
    Run& run = _runs.back();
    // A stage begins when play does at a stage number not yet seen; it is cleared when the
    // game moves on to the next one (the number has already risen by then).
    if (playing && (run.stages.empty() || run.stages.back().stage != GameSystem::Level())) {
        run.stages.push_back({GameSystem::Level()});
        _lastShells = -1;
    }
    if (!run.stages.empty()) {
        Stage& stage = run.stages.back();
        if (state == GameState::Next && stage.stage == GameSystem::Level() - 1) stage.cleared = true;
        if (state == GameState::Playing) stage.seconds += eng::Time::unscaledDeltaTime();
        // Coins go up as they are picked up and back to zero when banked.
        if (int coin = GameSystem::Coin(); coin > _lastCoin) stage.coins += coin - _lastCoin;
        if (GameSystem::ReviveCount > _lastRevives) {
            stage.revives += GameSystem::ReviveCount - _lastRevives;
            run.revives += GameSystem::ReviveCount - _lastRevives;
        }
        // A shot takes one shell off the stock; items and a new stage give shells back.
        CannonManager* cannons = CannonManager::InstanceIfCreated();
        BaseCannon* cannon = cannons ? cannons->CurCannon() : nullptr;
        int shells = cannon ? cannon->ShellCount() : -1;
        if (state == GameState::Playing && _lastShells >= 0 && shells >= 0 && shells < _lastShells)
            stage.shells += _lastShells - shells;
        _lastShells = shells;
    }
    _lastCoin = GameSystem::Coin();
    _lastRevives = GameSystem::ReviveCount;
    if (state == GameState::Settlement && !run.settled) {
        run.settled = true;
        run.score = GameSystem::Score();
        run.bankAfter = DataSystem::Coin();
        run.bestAfter = DataSystem::Stage();
        _inRun = false;
        ++_settled;
        Write();
        if (_runsToPlay > 0 && _settled >= _runsToPlay) {
            eng::Log::Info("run summary: " + std::to_string(_settled) + " runs settled, stopping");
            if (eng::Engine* engine = eng::Engine::Current()) engine->Quit();
        }
        return;
    }
    if (changed) Write();
}

std::string RunSummary::RunJson(const Run& r) {
    nlohmann::json stages = nlohmann::json::array();
    for (const Stage& s : r.stages)
        stages.push_back({{"stage", s.stage},
                          {"cleared", s.cleared},
                          {"seconds", std::round(s.seconds * 100) / 100},
                          {"shells", s.shells},
                          {"coins", s.coins},
                          {"revives", s.revives}});
    nlohmann::json run = {{"start_stage", r.startStage},
                          {"settled", r.settled},
                          {"revives", r.revives},
                          {"score", r.score},
                          {"bank_before", r.bankBefore},
                          {"bank_after", r.settled ? r.bankAfter : DataSystem::Coin()},
                          {"best_before", r.bestBefore},
                          {"best_after", r.settled ? r.bestAfter : DataSystem::Stage()},
                          {"coins_earned", r.bank.earned},
                          {"coins_spent", r.bank.spent},
                          {"levels", r.levels},
                          {"levels_after", r.levelsAfter},
                          {"stages", stages}};
    return run.dump();
}

std::string RunSummary::Head() const {
    return "{\"format\": 1, \"seed\": " + std::to_string(_seed) + ",\n \"runs\": [";
}

std::string RunSummary::Tail() const {
    nlohmann::json before = {{"coins_earned", _beforeRuns.earned}, {"coins_spent", _beforeRuns.spent}};
    return "],\n \"before_runs\": " + before.dump() + ",\n \"frames\": " + std::to_string(eng::Time::frameCount()) + "}\n";
}

std::string RunSummary::ToJson() const {
    std::string out = Head();
    for (size_t i = 0; i < _runs.size(); ++i) out += (i ? ",\n  " : "\n  ") + RunJson(_runs[i]);
    return out + Tail();
}

RunSummary::~RunSummary() {
    if (!_out) return;
    Write(); // what changed since the last change of state
    if (!_out) return;
    // The blanks a shorter ending left behind go.
    std::fflush(_out);
    if (::ftruncate(::fileno(_out), off_t(_end)) != 0) eng::Log::Warning("run summary: cannot trim '" + _file + "'");
    std::fclose(_out);
}

void RunSummary::Write() {
    if (!_out) return;
    std::string add = _kept == 0 ? Head() : "";
    // A run is over once the next has begun: until then its bank may still change (the
    // settlement's bonus video, the shopping after it).
    for (; _keptRuns + 1 < _runs.size(); ++_keptRuns) add += (_keptRuns ? ",\n  " : "\n  ") + RunJson(_runs[_keptRuns]);
    std::string rest;
    for (size_t i = _keptRuns; i < _runs.size(); ++i) rest += (i ? ",\n  " : "\n  ") + RunJson(_runs[i]);
    rest += Tail();
    // Blanks over the rest of a longer ending keep the file one JSON document at every moment,
    // where cutting it first would leave a moment with none.
    long end = _kept + long(add.size() + rest.size());
    if (end < _end) rest.insert(rest.size() - 1, size_t(_end - end), ' ');
    std::string text = add + rest;
    ssize_t n = ::pwrite(::fileno(_out), text.data(), text.size(), off_t(_kept));
    if (n != ssize_t(text.size())) {
        eng::Log::Warning("run summary: cannot write '" + _file + "': " + std::strerror(n < 0 ? errno : ENOSPC) +
                          "; no more runs go to it");
        std::fclose(_out);
        _out = nullptr;
        return;
    }
    _kept += long(add.size());
    _end = std::max(_end, _kept + long(rest.size()));
}
