/*
 * Checks the in-memory rules of PlayerPrefs and then its persistence. Most tests run over a
 * MemoryPrefsBackend that counts stores and can be told to fail, which shows when Save really
 * reaches the backend. The last test uses a real file and a new PlayerPrefs per session, so values
 * pass from one to the next only through disk.
 */
#include "engine/prefs/PlayerPrefs.h"

#include "engine/base/Log.h"
#include "engine/prefs/FilePrefsBackend.h"
#include "engine/prefs/MemoryPrefsBackend.h"
#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>

namespace engine {
namespace {

using testing_prefs::ScratchFolder;

// Keeps a plain pointer to the backend after handing its ownership to PlayerPrefs, so tests can
// inspect the store from behind.
struct PrefsOnMemory {
    explicit PrefsOnMemory(PrefsValues preset = {}) {
        auto owned = std::make_unique<MemoryPrefsBackend>(std::move(preset));
        // Must be taken before the move below, which leaves owned null.
        backend = owned.get();
        prefs = std::make_unique<PlayerPrefs>(std::move(owned));
    }
    MemoryPrefsBackend* backend;  // owned by prefs
    std::unique_ptr<PlayerPrefs> prefs;
};

TEST(PlayerPrefsTest, ReadsWhatTheBackendHeldAndDefaultsTheRest) {
    PrefsOnMemory m({{"CURRENT_LEVEL", 12}, {"MUSIC_OFF", 0}});
    const PlayerPrefs& prefs = *m.prefs;
    EXPECT_EQ(prefs.GetInt("CURRENT_LEVEL"), 12);
    EXPECT_EQ(prefs.GetInt("CURRENT_LEVEL", 1), 12);
    // A stored zero is a value, not an absence: the default must not win over it.
    EXPECT_TRUE(prefs.HasKey("MUSIC_OFF"));
    EXPECT_EQ(prefs.GetInt("MUSIC_OFF", 1), 0);
    EXPECT_FALSE(prefs.HasKey("COINS"));
    EXPECT_EQ(prefs.GetInt("COINS"), 0);
    EXPECT_EQ(prefs.GetInt("COINS", -5), -5);
    // Loading existing values and reading them does not count as a change.
    EXPECT_FALSE(m.prefs->HasUnsavedChanges());
}

TEST(PlayerPrefsTest, SetOverwriteAndDeleteAll) {
    PrefsOnMemory m;
    PlayerPrefs& prefs = *m.prefs;
    prefs.SetInt("COINS", 30);
    prefs.SetInt("COINS", INT32_MIN);
    prefs.SetInt("LEVEL", INT32_MAX);
    EXPECT_TRUE(prefs.HasKey("COINS"));
    EXPECT_EQ(prefs.GetInt("COINS", 7), INT32_MIN);
    EXPECT_EQ(prefs.Values(), (PrefsValues{{"COINS", INT32_MIN}, {"LEVEL", INT32_MAX}}));

    prefs.DeleteAll();
    EXPECT_FALSE(prefs.HasKey("COINS"));
    EXPECT_EQ(prefs.GetInt("LEVEL", 3), 3);
    EXPECT_TRUE(prefs.Values().empty());
    // Nothing reaches the backend before a save.
    EXPECT_EQ(m.backend->StoreCount(), 0);
}

TEST(PlayerPrefsTest, SaveWritesOnlyWhenSomethingChanged) {
    PrefsOnMemory m({{"LEVEL", 4}});
    PlayerPrefs& prefs = *m.prefs;
    struct Step {
        const char* what;
        std::function<void()> change;
        // A running total, not the number for this step alone.
        int storesAfterSave;
    };
    // The steps run in order on the same prefs, so each depends on the state left by the one
    // before. Setting COINS to 0 counts as a change although a missing key also reads as 0,
    // because the key itself is new.
    const Step steps[] = {
        {"nothing changed since load", [] {}, 0},
        {"same value again", [&] { prefs.SetInt("LEVEL", 4); }, 0},
        {"new value", [&] { prefs.SetInt("LEVEL", 5); }, 1},
        {"saved twice", [] {}, 1},
        {"new key", [&] { prefs.SetInt("COINS", 0); }, 2},
        {"delete all", [&] { prefs.DeleteAll(); }, 3},
        {"delete all when already empty", [&] { prefs.DeleteAll(); }, 3},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        EXPECT_TRUE(prefs.Save());
        EXPECT_EQ(m.backend->StoreCount(), step.storesAfterSave);
        // Must hold even for steps that skipped the store, which shows that skipping lost nothing.
        EXPECT_EQ(m.backend->Stored(), prefs.Values());
        EXPECT_FALSE(prefs.HasUnsavedChanges());
    }
}

TEST(PlayerPrefsTest, FailedSaveStaysPendingUntilOneWorks) {
    PrefsOnMemory m;
    PlayerPrefs& prefs = *m.prefs;
    m.backend->FailStores(true);
    prefs.SetInt("LEVEL", 9);
    EXPECT_FALSE(prefs.Save());
    EXPECT_FALSE(prefs.Save());
    // Both calls reached the backend: a failed Save keeps the change pending, so the next one
    // tries again.
    EXPECT_EQ(m.backend->FailedStoreCount(), 2);
    EXPECT_TRUE(prefs.HasUnsavedChanges());

    m.backend->FailStores(false);
    EXPECT_TRUE(prefs.Save());
    EXPECT_EQ(m.backend->Stored(), (PrefsValues{{"LEVEL", 9}}));
    EXPECT_TRUE(prefs.Save());
    // Failed attempts are not in this count, and the second successful Save had nothing left to
    // write.
    EXPECT_EQ(m.backend->StoreCount(), 1);
}

TEST(PlayerPrefsTest, ValuesSurviveReloadThroughTheSaveFile) {
    ScratchFolder folder;
    const auto file = folder / "prefs.dat";
    MemoryLogSink log;
    LogSinkScope scope(log);
    const PrefsValues first = {{"CURRENT_LEVEL", 37}, {"COINS", INT32_MAX}, {"debt", INT32_MIN},
                               {"key with = and\nnewline", -1}, {"ünïcødé 単語", 2}};
    {
        // Each block is one session. The object is destroyed at its end, so the next must load
        // from the file.
        PlayerPrefs prefs(std::make_unique<FilePrefsBackend>(file));
        EXPECT_TRUE(prefs.Values().empty());
        for (const auto& [key, value] : first) prefs.SetInt(key, value);
        ASSERT_TRUE(prefs.Save());
    }
    {
        PlayerPrefs prefs(std::make_unique<FilePrefsBackend>(file));
        EXPECT_EQ(prefs.Values(), first);
        // Changes a single key; the next session checks that COINS was carried along in the
        // rewritten file.
        prefs.SetInt("CURRENT_LEVEL", 38);
        ASSERT_TRUE(prefs.Save());
    }
    {
        PlayerPrefs prefs(std::make_unique<FilePrefsBackend>(file));
        EXPECT_EQ(prefs.GetInt("CURRENT_LEVEL"), 38);
        EXPECT_EQ(prefs.GetInt("COINS"), INT32_MAX);
        prefs.DeleteAll();
        ASSERT_TRUE(prefs.Save());
    }
    // Clearing everything must itself be saved, or the old values would return here.
    PlayerPrefs prefs(std::make_unique<FilePrefsBackend>(file));
    EXPECT_TRUE(prefs.Values().empty());
    // The streamed part is evaluated only when the check fails, so front is never called on an
    // empty log.
    EXPECT_TRUE(log.entries.empty()) << log.entries.front().message;
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"prefs.dat"});
}

}  // namespace
}  // namespace engine
