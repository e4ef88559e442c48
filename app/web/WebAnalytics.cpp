#include "app/web/WebAnalytics.h"

#include <emscripten/emscripten.h>

#include <string>
#include <utility>

#include "engine/analytics/JsonlAnalytics.h"

EM_JS(void, ll_js_append_analytics, (const char* name, const char* lines, int length), {
    if (Module.onAnalytics) Module.onAnalytics(UTF8ToString(name), UTF8ToString(lines, length));
});

namespace app {
namespace {

class StorageLineSink final : public engine::JsonLineSink {
public:
    static constexpr int kBatchLines = 64;

    explicit StorageLineSink(std::string name) : name_(std::move(name)) {}
    ~StorageLineSink() override { Flush(); }

    void Write(std::string line) override {
        pending_ += line;
        pending_ += '\n';
        if (++pendingLines_ >= kBatchLines) Flush();
    }
    void Flush() override {
        if (pending_.empty()) return;
        ll_js_append_analytics(name_.c_str(), pending_.data(), static_cast<int>(pending_.size()));
        pending_.clear();
        pendingLines_ = 0;
    }

private:
    std::string name_;
    std::string pending_;
    int pendingLines_ = 0;
};

}  // namespace

engine::AnalyticsClients MakeWebAnalytics() {
    return engine::MakeJsonlAnalytics(std::make_shared<StorageLineSink>("progression"), std::make_shared<StorageLineSink>("params"),
                                      std::make_shared<StorageLineSink>("attribution"));
}

}  // namespace app
