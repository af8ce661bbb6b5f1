// Plays fuzz targets without libFuzzer: every file of the seed corpus, then fixed mutations
// of them (hostile numbers, deep brackets, bytes that are not UTF-8, cuts, flips) for a time
// budget. The same seed gives the same inputs, so a failure found here replays exactly.
//
//   ricochet_fuzz_replay TARGET [--seconds S] [--runs N] [--seed N] [--keep FILE] CORPUS...
//
// --runs stops after N mutated inputs instead of after S seconds; --keep writes each input to
// FILE before running it, so the one that failed is there afterwards.
#include <algorithm>
#include <chrono>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "fuzz_target.h"

namespace fuzz {
std::map<std::string, Target>& Targets();
}

namespace {

std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

const char* const kTokens[] = {
    "1e400", "-1e400", "3e38", "-3.4e38", "1e39", "0", "-1", "-2147483649", "18446744073709551616",
    "99999999999999999999", "0.0", "1e-400", "null", "true", "\"\"", "[]", "{}", "[[[[[[[[[[[[[[[[",
    "{\"a\":{\"a\":{\"a\":", "\"\\ud800\"", "\xff\xfe", "\xc3", "\xed\xa0\x80", "\x1b[2J", "\r\n", "\n", "\t",
    "=", "//", "<color=#FF0000>", "</color>", "<color=", ",", ":", "\"", "send Obj Ping\n",
    "send Obj Count 99999999999\n", "send Obj/Child Rate nan\n", "send Obj Label ", "tap-object ", "down",
};

std::string Mutate(std::string s, std::mt19937& rng) {
    auto pick = [&](size_t n) { return n == 0 ? size_t(0) : size_t(rng() % n); };
    int rounds = 1 + int(rng() % 3);
    for (int r = 0; r < rounds; ++r) {
        switch (rng() % 7) {
        case 0: // a hostile token in place of a number or anywhere
        case 1: {
            std::string token = kTokens[pick(std::size(kTokens))];
            size_t at = pick(s.size() + 1);
            size_t end = at;
            while (end < s.size() && (isdigit(static_cast<unsigned char>(s[end])) || s[end] == '.' || s[end] == '-')) ++end;
            s.replace(at, end - at, token);
            break;
        }
        case 2: // cut
            s.resize(pick(s.size() + 1));
            break;
        case 3: // flip a byte
            if (!s.empty()) s[pick(s.size())] ^= char(1u << (rng() % 8));
            break;
        case 4: { // repeat a piece
            if (s.empty()) break;
            size_t at = pick(s.size()), len = 1 + pick(std::min<size_t>(s.size() - at, 64));
            std::string piece = s.substr(at, len);
            size_t times = 1 + pick(64);
            std::string many;
            for (size_t i = 0; i < times; ++i) many += piece;
            s.insert(at, many);
            break;
        }
        case 5: { // nest deeply
            size_t depth = 50 + pick(5000);
            s.insert(pick(s.size() + 1), std::string(depth, rng() % 2 ? '[' : '{'));
            break;
        }
        default: { // a long string
            s.insert(pick(s.size() + 1), std::string(1 + pick(100000), char('a' + pick(26))));
            break;
        }
        }
        if (s.size() > (1u << 20)) s.resize(1u << 20);
    }
    return s;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s TARGET [--seconds S] [--seed N] CORPUS...\n", argv[0]);
        return 2;
    }
    auto it = fuzz::Targets().find(argv[1]);
    if (it == fuzz::Targets().end()) {
        std::fprintf(stderr, "unknown target '%s'; targets:", argv[1]);
        for (auto& [name, t] : fuzz::Targets()) std::fprintf(stderr, " %s", name.c_str());
        std::fprintf(stderr, "\n");
        return 2;
    }
    double seconds = 2;
    long maxRuns = -1;
    unsigned seed = 1;
    std::string keep;
    std::vector<std::string> corpus;
    for (int i = 2; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--seconds" && i + 1 < argc) seconds = std::atof(argv[++i]);
        else if (a == "--seed" && i + 1 < argc) seed = unsigned(std::strtoul(argv[++i], nullptr, 10));
        else if (a == "--runs" && i + 1 < argc) maxRuns = std::atol(argv[++i]);
        else if (a == "--keep" && i + 1 < argc) keep = argv[++i];
        else {
            std::error_code ec;
            if (std::filesystem::is_directory(a, ec)) {
                std::vector<std::filesystem::path> files;
                for (auto& e : std::filesystem::recursive_directory_iterator(a, ec))
                    if (e.is_regular_file()) files.push_back(e.path());
                std::sort(files.begin(), files.end());
                for (auto& f : files) corpus.push_back(ReadFile(f));
            } else if (std::filesystem::is_regular_file(a, ec)) {
                corpus.push_back(ReadFile(a));
            } else {
                std::fprintf(stderr, "no corpus at '%s'\n", a.c_str());
                return 2;
            }
        }
    }
    if (corpus.empty()) corpus.push_back("");
    auto run = [&](const std::string& input) {
        if (!keep.empty()) std::ofstream(keep, std::ios::binary | std::ios::trunc) << input;
        it->second(reinterpret_cast<const uint8_t*>(input.data()), input.size());
    };
    for (auto& input : corpus) run(input);
    std::mt19937 rng(seed);
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    long runs = 0;
    while (maxRuns >= 0 ? runs < maxRuns : std::chrono::steady_clock::now() < end) {
        run(Mutate(corpus[rng() % corpus.size()], rng));
        ++runs;
    }
    std::printf("%s: %zu corpus inputs, %ld mutated inputs\n", argv[1], corpus.size(), runs);
    return 0;
}
