#include "engine/analytics/FileAnalytics.h"

#include "engine/analytics/JsonlEventWriter.h"

namespace engine {
namespace {

using Writer = std::shared_ptr<JsonlEventWriter>;

std::string Line(const std::string& members) { return "{" + JsonTimestampField() + "," + members + "}"; }

class FileProgression final : public ProgressionClient {
public:
    explicit FileProgression(Writer w) : writer_(std::move(w)) {}
    void Initialize() override { writer_->Write(Line("\"event\":\"initialize\"")); }
    void NewProgressionEvent(ProgressionStatus status, const std::string& p) override {
        const char* s = status == ProgressionStatus::Start ? "start" : status == ProgressionStatus::Complete ? "complete" : "fail";
        writer_->Write(Line("\"event\":\"progression\",\"status\":\"" + std::string(s) + "\",\"progression01\":" + JsonQuote(p)));
    }
    void NewDesignEvent(const std::string& id) override { writer_->Write(Line("\"event\":\"design\",\"eventId\":" + JsonQuote(id))); }

private:
    Writer writer_;
};

class FileParameters final : public ParametersClient {
public:
    explicit FileParameters(Writer w) : writer_(std::move(w)) {}
    void LogEvent(const std::string& name, const EventParameters& parameters) override {
        std::string members = "\"event\":" + JsonQuote(name) + ",\"parameters\":{";
        bool first = true;
        for (const auto& [k, v] : parameters.values()) {
            members += (first ? "" : ",") + JsonQuote(k) + ":" + std::to_string(v);
            first = false;
        }
        writer_->Write(Line(members + "}"));
    }

private:
    Writer writer_;
};

class FileAttribution final : public AttributionClient {
public:
    explicit FileAttribution(Writer w) : writer_(std::move(w)) {}
    void SendEvent(const std::string& name, const std::map<std::string, std::string>& values) override {
        std::string members = "\"event\":" + JsonQuote(name) + ",\"values\":{";
        bool first = true;
        for (const auto& [k, v] : values) {
            members += (first ? "" : ",") + JsonQuote(k) + ":" + JsonQuote(v);
            first = false;
        }
        writer_->Write(Line(members + "}"));
    }

private:
    Writer writer_;
};

}  // namespace

AnalyticsClients MakeFileAnalytics(const std::filesystem::path& folder, JsonlWriterSettings settings) {
    auto progression = std::make_shared<JsonlEventWriter>(folder / "progression.jsonl", settings);
    auto parameters = std::make_shared<JsonlEventWriter>(folder / "params.jsonl", settings);
    auto attribution = std::make_shared<JsonlEventWriter>(folder / "attribution.jsonl", settings);
    AnalyticsClients clients;
    clients.progression = std::make_unique<FileProgression>(progression);
    clients.parameters = std::make_unique<FileParameters>(parameters);
    clients.attribution = std::make_unique<FileAttribution>(attribution);
    for (const Writer& w : {progression, parameters, attribution}) clients.flushers.push_back([w] { w->Flush(); });
    return clients;
}

}  // namespace engine
