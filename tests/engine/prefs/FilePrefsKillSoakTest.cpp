// Kills a saving process at random instants and checks the save file is always one whole state.
#include "engine/prefs/FilePrefsBackend.h"

#include "ScratchFolder.h"
#include "engine/base/Log.h"
#include "engine/prefs/PlayerPrefs.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <random>
#include <thread>

namespace engine {
namespace {

using testing_prefs::ScratchFolder;

constexpr const char* kCounter = "soak.counter";
constexpr const char* kCheck = "soak.check";

// Every state carries keys derived from the counter, and a number of them that varies with it, so
// a file that mixed two saves, or lost the tail of one, cannot look whole.
PrefsValues State(int32_t n) {
    PrefsValues values = {{kCounter, n}, {kCheck, ~n}};
    for (int32_t i = 0; i < n % 7; ++i) values.emplace("soak.slot." + std::to_string(i), n * 10 + i);
    return values;
}

// The counter of a whole state (0 for an empty store), or -1 when the values are not one state.
int32_t CounterOf(const PrefsValues& values) {
    if (values.empty()) return 0;
    const auto counter = values.find(kCounter);
    return counter != values.end() && State(counter->second) == values ? counter->second : -1;
}

// The child: continue from what is on disk, save state after state, and tell the parent each counter
// once its save has returned true.
[[noreturn]] void SaveForever(const std::filesystem::path& file, int ready, int acknowledged) {
    PlayerPrefs prefs(std::make_unique<FilePrefsBackend>(file));
    int32_t n = CounterOf(prefs.Values());
    if (n < 0) ::_exit(3);
    const char go = 'g';
    if (::write(ready, &go, 1) != 1) ::_exit(4);
    for (int i = 0; i < 100000; ++i) {
        prefs.DeleteAll();
        for (const auto& [key, value] : State(++n)) prefs.SetInt(key, value);
        if (!prefs.Save()) ::_exit(5);
        if (::write(acknowledged, &n, sizeof n) != static_cast<ssize_t>(sizeof n)) ::_exit(6);
    }
    ::_exit(0);
}

struct Pipe {
    Pipe() { EXPECT_EQ(::pipe2(fds, O_CLOEXEC), 0); }
    ~Pipe() {
        for (int fd : fds)
            if (fd >= 0) ::close(fd);
    }
    void Close(int end) {
        ::close(fds[end]);
        fds[end] = -1;
    }
    int fds[2] = {-1, -1};
};

bool WaitReadable(int fd, int timeoutMs) {
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, timeoutMs) == 1;
}

TEST(FilePrefsKillSoakTest, KilledWriterLeavesAWholeStateAndNeverGoesBack) {
    ScratchFolder folder;
    const auto file = folder / "prefs.dat";
    MemoryLogSink log;
    LogSinkScope scope(log);
    const auto seed = static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count());
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> delayUs(0, 4000);

    constexpr int kKills = 100;
    int32_t onDisk = 0;
    for (int round = 0; round < kKills; ++round) {
        SCOPED_TRACE(testing::Message() << "kill " << round);
        Pipe ready, acks;
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) SaveForever(file, ready.fds[1], acks.fds[1]);
        ready.Close(1);
        acks.Close(1);

        char go = 0;
        ASSERT_TRUE(WaitReadable(ready.fds[0], 10000)) << "the child never started";
        ASSERT_EQ(::read(ready.fds[0], &go, 1), 1);
        // Every fifth round waits for a finished save first, so the counter surely moves even on a
        // slow disk; the others may land before, inside or after the first save.
        if (round % 5 == 4) {
            ASSERT_TRUE(WaitReadable(acks.fds[0], 10000)) << "the child never saved";
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(rng)));
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself with status " << WEXITSTATUS(status);

        int32_t lastAcknowledged = onDisk;
        for (int32_t n; ::read(acks.fds[0], &n, sizeof n) == static_cast<ssize_t>(sizeof n);) lastAcknowledged = n;

        const int32_t loaded = CounterOf(FilePrefsBackend(file).Load());
        ASSERT_GE(loaded, 0) << "the file holds a mix of states";
        // A save that returned true is on disk; at most one more may have landed before its
        // acknowledgement was written.
        ASSERT_GE(loaded, lastAcknowledged);
        ASSERT_LE(loaded, lastAcknowledged + 1);
        ASSERT_GE(loaded, onDisk);
        onDisk = loaded;
    }
    EXPECT_GE(onDisk, kKills / 5);
    EXPECT_TRUE(log.entries.empty()) << log.entries.front().message;

    // Writers killed mid-save leave temporaries behind; the next good save clears them.
    ASSERT_TRUE(FilePrefsBackend(file).Store({{kCounter, onDisk + 1}}));
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"prefs.dat"});
}

}  // namespace
}  // namespace engine
