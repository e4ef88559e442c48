#include "app/web/WebAnalytics.h"

#include <emscripten/emscripten.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/analytics/JsonlAnalytics.h"

EM_JS(void, ll_js_append_analytics, (const char* name, const char* lines, int length), {
    if (Module.onAnalytics) Module.onAnalytics(UTF8ToString(name), UTF8ToString(lines, length));
});

namespace app {
namespace {

std::string collector;

// The lines of all three clients in the order they were written.
class PageLineQueue {
public:
    static constexpr int kBatchLines = 64;

    void Add(const char* client, std::string line) {
        lines_.push_back({client, std::move(line)});
        if (static_cast<int>(lines_.size()) >= kBatchLines) Flush();
    }
    // Hands the page one run of lines per change of client.
    void Flush() {
        std::size_t i = 0;
        while (i < lines_.size()) {
            const char* client = lines_[i].first;
            std::string run;
            for (; i < lines_.size() && lines_[i].first == client; ++i) run += lines_[i].second + '\n';
            ll_js_append_analytics(client, run.data(), static_cast<int>(run.size()));
        }
        lines_.clear();
    }

private:
    std::vector<std::pair<const char*, std::string>> lines_;
};

// The queue of the clients the page's module made, for the collector's timer.
std::weak_ptr<PageLineQueue> pageQueue;

class StorageLineSink final : public engine::JsonLineSink {
public:
    StorageLineSink(const char* name, std::shared_ptr<PageLineQueue> queue) : name_(name), queue_(std::move(queue)) {}
    ~StorageLineSink() override { Flush(); }

    void Write(std::string line) override { queue_->Add(name_, std::move(line)); }
    void Flush() override { queue_->Flush(); }

private:
    const char* name_;
    std::shared_ptr<PageLineQueue> queue_;
};

}  // namespace

engine::AnalyticsClients MakeWebAnalytics(std::string collectorUrl) {
    collector = std::move(collectorUrl);
    auto queue = std::make_shared<PageLineQueue>();
    pageQueue = queue;
    return engine::MakeJsonlAnalytics(std::make_shared<StorageLineSink>("progression", queue),
                                      std::make_shared<StorageLineSink>("params", queue),
                                      std::make_shared<StorageLineSink>("attribution", queue),
                                      std::make_shared<engine::AnalyticsSession>("web"));
}

}  // namespace app

extern "C" {

// Where the page sends the analytics lines; empty: nowhere, they stay in browser storage.
EMSCRIPTEN_KEEPALIVE const char* ll_analytics_collector() { return app::collector.c_str(); }

// Hands the page the lines written so far, so a send takes them without waiting for a full batch.
EMSCRIPTEN_KEEPALIVE void ll_analytics_flush() {
    if (auto queue = app::pageQueue.lock()) queue->Flush();
}

}  // extern "C"
