#include "engine/analytics/JsonlEventWriter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

#include "engine/base/Log.h"

namespace engine {

JsonlEventWriter::JsonlEventWriter(std::filesystem::path file, JsonlWriterSettings settings)
    : file_(std::move(file)), settings_(settings), thread_([this] { Run(); }) {}

JsonlEventWriter::~JsonlEventWriter() {
    Flush();
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
    if (fd_ >= 0) ::close(fd_);
}

void JsonlEventWriter::Write(std::string line) {
    {
        std::lock_guard lock(mutex_);
        if (queue_.size() >= kMaxPendingLines) {
            queue_.pop_front();
            ++dropped_;
        }
        queue_.push_back(std::move(line));
    }
    wake_.notify_one();
}

void JsonlEventWriter::Flush() {
    std::unique_lock lock(mutex_);
    const uint64_t attempt = attempts_;
    flushRequested_ = true;
    wake_.notify_one();
    // Done when everything is out, or when an attempt made after this call failed (a full disk
    // must not hang the game; the lines stay queued for later).
    drained_.wait(lock, [&] { return (queue_.empty() && !busy_) || (failing_ && attempts_ > attempt); });
}

std::size_t JsonlEventWriter::droppedLines() const {
    std::lock_guard lock(mutex_);
    return dropped_;
}

void JsonlEventWriter::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stopping_ || !queue_.empty() || flushRequested_; });
        if (stopping_ && (queue_.empty() || failing_)) return;
        std::deque<std::string> batch;
        batch.swap(queue_);
        const bool flush = flushRequested_;
        flushRequested_ = false;
        busy_ = true;
        lock.unlock();
        const bool ok = WriteOut(batch);
        if (ok && flush && fd_ >= 0) ::fdatasync(fd_);
        lock.lock();
        busy_ = false;
        ++attempts_;
        failing_ = !ok;
        if (!ok) {
            // What failed goes back ahead of anything newer, within the cap.
            for (auto it = batch.rbegin(); it != batch.rend(); ++it) queue_.push_front(std::move(*it));
            while (queue_.size() > kMaxPendingLines) {
                queue_.pop_front();
                ++dropped_;
            }
        }
        drained_.notify_all();
        if (!ok && !stopping_) wake_.wait_for(lock, std::chrono::milliseconds(250), [&] { return stopping_; });
    }
}

bool JsonlEventWriter::WriteOut(std::deque<std::string>& lines) {
    auto fail = [&](const char* what) {
        if (!failureLogged_) {
            failureLogged_ = true;
            Log::Error("analytics: cannot write " + file_.string() + " (" + what + "); events are kept and retried");
        }
        return false;
    };
    if (fd_ < 0 && !Open()) return fail(std::strerror(errno));
    // One failed rotation per batch is enough; the next batch tries again.
    bool mayRotate = true;
    while (!lines.empty()) {
        std::string text = lines.front() + '\n';
        if (mayRotate && fileBytes_ > 0 && fileBytes_ + text.size() > settings_.maxFileBytes) {
            mayRotate = Rotate();
            if (fd_ < 0 && !Open()) return fail(std::strerror(errno));
        }
        ssize_t n;
        do {
            n = ::write(fd_, text.data(), text.size());
        } while (n < 0 && errno == EINTR);
        if (n != static_cast<ssize_t>(text.size())) {
            const int error = n < 0 ? errno : ENOSPC;
            // Never leave half a line behind: the next attempt starts on a fresh one.
            if (n > 0) (void)::ftruncate(fd_, ::lseek(fd_, 0, SEEK_END) - n);
            return fail(std::strerror(error));
        }
        fileBytes_ += text.size();
        lines.pop_front();
    }
    failureLogged_ = false;
    return true;
}

bool JsonlEventWriter::Open() {
    std::error_code ec;
    std::filesystem::create_directories(file_.parent_path(), ec);
    fd_ = ::open(file_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd_ < 0) return false;
    // A file left by an earlier run counts towards the limit.
    struct stat info {};
    fileBytes_ = ::fstat(fd_, &info) == 0 ? static_cast<std::uintmax_t>(info.st_size) : 0;
    return true;
}

std::filesystem::path JsonlEventWriter::RotatedName(int age) const {
    std::filesystem::path name = file_;
    name.replace_filename(file_.stem().string() + "." + std::to_string(age) + file_.extension().string());
    return name;
}

bool JsonlEventWriter::Rotate() {
    // Oldest first, so every rename lands on a free name. A name that is already missing is
    // simply a gap (a fresh install, or a player who cleared the folder).
    auto step = [](int result) { return result == 0 || errno == ENOENT; };
    // The full file is on disk before it is set aside.
    (void)::fdatasync(fd_);
    const int kept = std::max(settings_.keptFiles, 0);
    bool ok = step(::unlink((kept > 0 ? RotatedName(kept) : file_).c_str()));
    for (int age = kept - 1; ok && age >= 1; --age) ok = step(::rename(RotatedName(age).c_str(), RotatedName(age + 1).c_str()));
    if (ok && kept > 0) ok = step(::rename(file_.c_str(), RotatedName(1).c_str()));
    if (!ok) {
        const int error = errno;
        // The open file keeps taking lines past its limit: an oversized file beats lost events.
        if (!rotationFailureLogged_) {
            rotationFailureLogged_ = true;
            Log::Error("analytics: cannot rotate " + file_.string() + " (" + std::strerror(error) + "); it grows past its limit");
        }
        return false;
    }
    rotationFailureLogged_ = false;
    ::close(fd_);
    fd_ = -1;
    fileBytes_ = 0;
    return true;
}

}  // namespace engine
