// irrgarten-soak [KEYS [SEED]]: plays maze after maze on the scripted host,
// each of a random size, straight-ahead probability and clock, with random
// keys: long runs of Page Up and Page Down, every key of the walk, stray
// characters and extended keys, now and then an Esc. After every key, where
// the next frame begins, the camera must stand where a player can; a walk
// may end only through Esc or the exit. Runs until KEYS keys (a million by
// default) have been typed into walks, then prints what it saw.
#include <algorithm>
#include <chrono>
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/game_flow.h"
#include "fuzz/fuzz_support.h"
#include "machine/machine.h"
#include "machine/console.h"

namespace {

// --- random numbers ---

// splitmix64: the soak's own sequence, apart from the game's.
struct Dice {
    uint64_t state;
    uint64_t next() {
        uint64_t z = (state += 0x9E3779B97F4A7C15u);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
        return z ^ (z >> 31);
    }
    // lowest .. highest, both included
    int between(int lowest, int highest) {
        return lowest + static_cast<int>(next() % static_cast<uint64_t>(highest - lowest + 1));
    }
    bool chance(int inThousand) { return between(1, 1000) <= inThousand; }
};

// --- the keys ---

// The key that follows the map's arrows one step on: grid mode first, then
// turns until the heading is the arrow's, then a step of one cell.
std::string arrowKey(bool& gridModeOn) {
    if (!gridModeOn) {
        gridModeOn = true;
        return "E";
    }
    int x = static_cast<int>(std::floor(view.camera.x)) + 1;
    int y = std::max(static_cast<int>(std::floor(view.camera.y)) + 1, 1);  // the entrance opening leads into row 1
    // The route flood entered each cell by code d: the way on is the other way.
    int way = (world.maze.cellMark(x, y) + 2) % 4;
    float heading = static_cast<float>(way * 90);
    if (view.camera.heading == heading) return fuzz::up;
    return std::fmod(heading - view.camera.heading + 360.0f, 360.0f) <= 180.0f ? fuzz::right : fuzz::left;
}

// Keys come in runs of one key, as a player holds it down or taps it, or
// as a player who follows the arrows for a while.
struct KeyRuns {
    std::string key;
    int left = 0;
    bool followArrows = false;
    bool gridModeOn = false;

    void pickRun(Dice& dice) {
        using namespace fuzz;
        static const std::string walking[] = {up, up, down, ctrlLeft, ctrlRight};
        static const std::string gridKeys[] = {"E", "e", "O", "o"};
        followArrows = false;
        int kind = dice.between(1, 100);
        if (kind <= 30) {
            key = walking[dice.between(0, 4)];
            left = dice.between(1, 40);
        } else if (kind <= 45) {
            key = dice.chance(500) ? fuzz::left : right;
            left = dice.between(1, 40);
        } else if (kind <= 55) {
            key = pageUp;
            left = dice.between(1, 600);
        } else if (kind <= 65) {
            key = pageDown;
            left = dice.between(1, 600);
        } else if (kind <= 70) {
            key = gridKeys[dice.between(0, 3)];
            left = 1;
        } else if (kind <= 85) {
            // A stray character: any byte but Esc.
            int byte = dice.between(1, 254);
            key = std::string(1, static_cast<char>(byte >= 27 ? byte + 1 : byte));
            left = dice.between(1, 3);
        } else if (kind <= 96) {
            key = extendedKey(static_cast<char>(dice.between(0, 255)));
            left = 1;
        } else {
            followArrows = true;
            gridModeOn = false;
            left = dice.between(10, 120);
        }
    }

    std::string next(Dice& dice) {
        if (left == 0) pickRun(dice);
        --left;
        return followArrows ? arrowKey(gridModeOn) : key;
    }
};

// --- one maze ---

struct Figures {
    long keys = 0, mazes = 0, exits = 0, escapes = 0, strayEscapes = 0, entranceFrames = 0;
    long overflowedSteps = 0;  // walks in which the step size grew beyond every single
    int largestN = 0, largestM = 0;
};

// The last frames before a fault, for its report.
struct Trail {
    static constexpr int length = 12;
    struct Step {
        std::string key;
        float x, y, heading, stepSize;
    } steps[length];
    long count = 0;
    void add(const std::string& key) {
        const Camera& c = view.camera;
        steps[count++ % length] = {key, c.x, c.y, c.heading, c.stepSize};
    }
    std::string text() const {
        std::string out;
        for (long i = std::max(0L, count - length); i < count; ++i) {
            const Step& s = steps[i % length];
            char line[160];
            std::string name;
            for (char c : s.key) name += std::to_string(static_cast<uint8_t>(c)) + " ";
            std::snprintf(line, sizeof line, "\n  from (%.9g, %.9g) heading %.9g step %.9g, key %s", s.x, s.y,
                          s.heading, s.stepSize, name.c_str());
            out += line;
        }
        return out;
    }
};

struct Walk {
    Dice* dice = nullptr;
    Trail trail;
    fuzz::FrameStarts frameStarts;
    KeyRuns runs;
    long budget = 0;  // keys this walk may still get
    bool escSent = false;
    bool overflowed = false;
    Figures* figures = nullptr;
};
Walk walk;

std::string mazeText() {
    char text[120];
    std::snprintf(text, sizeof text, "maze %ld (%d x %d, p %.9g, clock %d cs)", walk.figures->mazes, world.settings.n,
                  world.settings.m, static_cast<double>(world.settings.p), headless.centiseconds);
    return text;
}

// The walk waits for its next key: the frame has been drawn from where the
// camera stands now.
void onWait() {
    if (machine.console.kind != ScreenKind::Graphics) return;  // the map's key is queued already
    if (walk.escSent) fuzz::fail("the walk went on after Esc, " + mazeText());
    if (const char* fault = walk.frameStarts.check())
        fuzz::fail(std::string(fault) + ": " + fuzz::cameraText() + ", " + mazeText() + ", key " +
                   std::to_string(walk.figures->keys) + ", after" + walk.trail.text());
    if (view.camera.y < 0.0f) ++walk.figures->entranceFrames;
    if (std::isinf(view.camera.stepSize)) walk.overflowed = true;
    if (walk.budget == 0) {
        walk.escSent = true;
        pushKey(fuzz::esc);
        return;
    }
    --walk.budget;
    ++walk.figures->keys;
    if (walk.dice->between(1, 100000) == 1) {
        ++walk.figures->strayEscapes;
        walk.escSent = true;
        pushKey(fuzz::esc);
        return;
    }
    std::string key = walk.runs.next(*walk.dice);
    walk.trail.add(key);
    pushKey(key);
}

void playMaze(Dice& dice, long budget, Figures& figures) {
    fuzz::freshProgram();
    int n = dice.between(1, 39), m = dice.between(1, 24);
    // The ends of the range often, since they carve mazes of their own.
    int p = dice.chance(100) ? 0 : dice.chance(100) ? 1000000 : dice.between(0, 1000000);
    headless.centiseconds = dice.between(0, 8639999);
    fuzz::typeLine(std::to_string(n));
    fuzz::typeLine(std::to_string(m));
    fuzz::typeLine(p == 1000000 ? "1" : "." + std::to_string(1000000 + p).substr(1));
    fuzz::typeLine("T");
    pushKey(" ");  // leaves the map
    walk = Walk{};
    walk.dice = &dice;
    walk.budget = budget;
    walk.figures = &figures;
    headless.onWait = onWait;
    headless.maxIdleWaits = 0;
    ++figures.mazes;
    if (n * m > figures.largestN * figures.largestM) figures.largestN = n, figures.largestM = m;

    RunResult run = headlessRun([] { return runGame(); });
    if (run.starved || run.status != 0)
        fuzz::fail("the game did not end by itself (status " + std::to_string(run.status) + "), " + mazeText());
    bool out = view.camera.y >= static_cast<float>(world.maze.m);
    if (!out && controls.lastKey != fuzz::esc) fuzz::fail("the walk ended without Esc inside the maze, " + mazeText());
    if (const char* fault = walk.frameStarts.check()) fuzz::fail(std::string(fault) + " at the end, " + mazeText());
    if (out)
        ++figures.exits;
    else
        ++figures.escapes;
    if (walk.overflowed) ++figures.overflowedSteps;
}

}  // namespace

int main(int argc, char** argv) {
    long total = argc > 1 ? std::atol(argv[1]) : 1000000;
    uint64_t seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1;
    if (total < 1) {
        std::fprintf(stderr, "usage: irrgarten-soak [KEYS [SEED]]\n");
        return 2;
    }
    Dice dice{seed};
    Figures figures;
    auto start = std::chrono::steady_clock::now();
    while (figures.keys < total) {
        long budget = std::min<long>(total - figures.keys, dice.between(500, 15000));
        playMaze(dice, budget, figures);
    }
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("soak (seed %" PRIu64
                "): %ld keys in %ld mazes (largest %d x %d) in %.1f s; %ld walks out through "
                "the exit, %ld ended by Esc (%ld of them a stray one); %ld frames begun in the entrance; the step size "
                "overflowed in %ld walks; no fault\n",
                seed, figures.keys, figures.mazes, figures.largestN, figures.largestM, seconds, figures.exits,
                figures.escapes, figures.strayEscapes, figures.entranceFrames, figures.overflowedSteps);
    return 0;
}
