// Appends JSON lines to one file on a background thread, so sending an event never blocks a frame.
// Flush waits until everything queued so far is on disk; the destructor flushes too, so no event
// sent before a clean quit is lost. A write failure (full disk, unwritable folder) is logged once;
// the lines are kept (up to a cap) and retried on the next flush.
// The file is rotated at a size limit so a long-played install keeps only its newest events.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

#include "engine/analytics/JsonlAnalytics.h"

namespace engine {

// When the next line would take the file past maxFileBytes, the file is closed and becomes
// name.1.jsonl (older ones move up to name.<keptFiles>.jsonl, the oldest is deleted) and a new
// file starts. Lines are never cut, so a line longer than the limit gets a file of its own. A
// shift that fails is logged once and the file keeps growing until a later batch can rotate it.
struct JsonlWriterSettings {
    std::uintmax_t maxFileBytes = 1024 * 1024;
    int keptFiles = 3;
};

class JsonlEventWriter final : public JsonLineSink {
public:
    static constexpr std::size_t kMaxPendingLines = 10000;

    explicit JsonlEventWriter(std::filesystem::path file, JsonlWriterSettings settings = {});
    ~JsonlEventWriter() override;
    JsonlEventWriter(const JsonlEventWriter&) = delete;
    JsonlEventWriter& operator=(const JsonlEventWriter&) = delete;

    // One JSON object, without the trailing newline.
    void Write(std::string line) override;
    // Blocks until every line written so far is on disk or has failed to get there.
    void Flush() override;

    const std::filesystem::path& file() const { return file_; }
    std::size_t droppedLines() const;

private:
    void Run();
    // On the writer thread.
    bool WriteOut(std::deque<std::string>& lines);
    bool Open();
    bool Rotate();
    std::filesystem::path RotatedName(int age) const;

    std::filesystem::path file_;
    JsonlWriterSettings settings_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable drained_;
    std::deque<std::string> queue_;
    uint64_t attempts_ = 0;  // write attempts finished by the writer thread
    std::size_t dropped_ = 0;
    bool flushRequested_ = false;
    bool stopping_ = false;
    bool busy_ = false;      // the writer thread holds a batch
    bool failing_ = false;   // the last attempt failed
    // Writer thread only.
    bool failureLogged_ = false;
    bool rotationFailureLogged_ = false;
    int fd_ = -1;
    std::uintmax_t fileBytes_ = 0;
    std::thread thread_;
};

}  // namespace engine
