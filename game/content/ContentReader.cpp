#include "game/content/ContentReader.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <limits>
#include <unordered_map>
#include <unordered_set>

namespace game {
namespace {

// Anything but printable ASCII as a JSON escape of its code point, bytes that are no UTF-8 at all
// as \xNN; inside quotes, the quote and the backslash too.
std::string Escaped(std::string_view text, bool quoted = false) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    auto unit = [&](uint32_t u) {
        out += "\\u";
        for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(u >> shift) & 15];
    };
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (quoted && (lead == '"' || lead == '\\')) {
            out += '\\';
            out += static_cast<char>(lead);
            ++i;
            continue;
        }
        if (lead >= 0x20 && lead < 0x7F) {
            out += static_cast<char>(lead);
            ++i;
            continue;
        }
        const std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
        bool valid = length > 0 && i + length <= text.size();
        uint32_t c = length == 1 ? lead : lead & (0x7Fu >> length);
        for (std::size_t k = 1; valid && k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            valid = (next & 0xC0) == 0x80;
            c = (c << 6) | (next & 0x3Fu);
        }
        if (!valid) {
            out += "\\x";
            out += kHex[lead >> 4];
            out += kHex[lead & 15];
            ++i;
            continue;
        }
        if (c >= 0x10000) {
            unit(0xD800 + ((c - 0x10000) >> 10));
            unit(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            unit(c);
        }
        i += length;
    }
    return out;
}

// Steps through the text for the parser and leaves behind how far it has read, so the builder
// knows where each value it is handed stands.
class TrackedText {
public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;

    TrackedText(const char* at, const char** reached) : at_(at), reached_(reached) {}
    reference operator*() const { return *at_; }
    TrackedText& operator++() {
        *reached_ = ++at_;
        return *this;
    }
    TrackedText operator++(int) {
        TrackedText before = *this;
        ++*this;
        return before;
    }
    bool operator==(const TrackedText& o) const { return at_ == o.at_; }

private:
    const char* at_;
    const char** reached_;
};

constexpr uint32_t kNowhere = UINT32_MAX;

}  // namespace

// One parsed file: its values, where each stands in the text, and what the readers asked of it.
struct ContentDocument {
    struct Place {
        uint32_t key = kNowhere;  // of the member's key, in an object
        uint32_t value = kNowhere;
    };
    struct Doubled {
        std::string path;
        uint32_t first, again;  // the two keys
    };

    nlohmann::json root;
    std::string file;
    std::string text;
    std::vector<uint32_t> lineStarts;
    // By value, sorted once the parse is done: a value stays where the parse put it (object members
    // in their map's nodes, list elements in their vector once the list is closed), so its address
    // names it.
    std::vector<std::pair<const nlohmann::json*, Place>> places;
    std::vector<Doubled> doubled;
    // The keys asked for of each object (present or not); the objects read as free-form maps; the
    // parts whose reading failed.
    // The keys are logged as they are asked for, and sorted by object when the unknown ones are
    // looked for: a reader asks far more often than anyone looks.
    std::vector<std::pair<const nlohmann::json*, std::string>> asked;
    std::unordered_set<const nlohmann::json*> freeForm;
    std::unordered_set<const nlohmann::json*> failed;
    std::unordered_map<std::string, std::string> labels;  // path -> the name a designer knows it by

    TextPlace PlaceOf(uint32_t offset) const {
        if (offset == kNowhere || offset > text.size()) return {};
        const auto line = std::upper_bound(lineStarts.begin(), lineStarts.end(), offset) - 1;
        int column = 1;
        for (uint32_t i = *line; i < offset; ++i)
            if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) ++column;  // count characters, not bytes
        return {static_cast<int>(line - lineStarts.begin()) + 1, column};
    }

    const Place* Find(const nlohmann::json* value) const {
        auto it = std::lower_bound(places.begin(), places.end(), value, [](const auto& p, const nlohmann::json* v) { return p.first < v; });
        return it != places.end() && it->first == value ? &it->second : nullptr;
    }

    TextPlace ValuePlace(const nlohmann::json* value) const {
        const Place* place = Find(value);
        return place ? PlaceOf(place->value) : TextPlace{};
    }

    // The path as a message shows it: a labelled part by its label.
    std::string Shown(const std::string& path) const {
        if (labels.empty()) return path;
        for (std::size_t cut = path.size();; --cut) {
            if (cut == path.size() || path[cut] == '.' || path[cut] == '[') {
                auto it = labels.find(path.substr(0, cut));
                if (it != labels.end()) return it->second + path.substr(cut);
            }
            if (cut == 0) return path;
        }
    }

    ContentError Fault(const std::string& path, const std::string& problem, TextPlace place) const {
        return ContentError(file, path, problem, place, labels.empty() ? std::string() : Shown(path));
    }
};

namespace {

// Builds the document while keeping track of where it is, so that a fault the parser finds in a
// value (a number beyond the range of any type) names that value's field like any other fault, and
// so that every value's place in the text is known.
class DocumentBuilder {
public:
    using json = nlohmann::json;

    DocumentBuilder(ContentDocument& document, const char** reached)
        : doc_(document), begin_(document.text.data()), end_(begin_ + document.text.size()), reached_(reached), read_(begin_) {}

    bool null() { return Put(nullptr); }
    bool boolean(bool v) { return Put(v); }
    bool number_integer(json::number_integer_t v) { return Put(v); }
    bool number_unsigned(json::number_unsigned_t v) { return Put(v); }
    bool number_float(json::number_float_t v, const json::string_t&) { return Put(v); }
    bool string(json::string_t& v) { return Put(std::move(v)); }
    bool binary(json::binary_t&) { return false; }  // text JSON has none
    bool start_object(std::size_t) { return Open(json::object()); }
    bool start_array(std::size_t) { return Open(json::array()); }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }
    bool key(json::string_t& name) {
        const uint32_t at = TokenStart();
        Container& c = open_.back();
        c.key = std::move(name);
        c.keyRead = true;
        c.keyAt = at;
        auto first = c.value->find(c.key);
        if (first != c.value->end()) {
            // Rare enough to look for the first one's place from the newest back.
            auto placed = std::find_if(doc_.places.rbegin(), doc_.places.rend(), [&](const auto& p) { return p.first == &*first; });
            doc_.doubled.push_back({ValuePath(), placed == doc_.places.rend() ? kNowhere : placed->second.key, at});
        }
        return true;
    }

    bool parse_error(std::size_t position, const std::string& token, const json::exception& e) {
        if (dynamic_cast<const json::out_of_range*>(&e)) {
            place_ = doc_.PlaceOf(TokenStart());
            field_ = ValuePath();
            problem_ = "the number " + Escaped(token) + " is too large for any field";
        } else {
            // The parser counts the characters it has read, the wrong one included.
            place_ = doc_.PlaceOf(static_cast<uint32_t>(std::min(position > 0 ? position - 1 : 0, doc_.text.size())));
            field_ = open_.empty() ? "" : open_.back().path;
            problem_ = "not valid JSON (" + Escaped(e.what()) + ")";
        }
        return false;
    }

    const std::string& field() const { return field_; }
    const std::string& problem() const { return problem_; }
    TextPlace place() const { return place_; }

private:
    struct Container {
        json* value;
        std::string path;
        std::string key;  // of the member being read, in an object
        bool keyRead = false;
        uint32_t keyAt = kNowhere;
        std::vector<uint32_t> elementsAt;  // in a list, until it is closed and its elements stay put
    };

    // Where the token the parser has just handed over starts: past the blanks and separators after
    // the one before. The parser reads one character beyond a number, never into the next token.
    uint32_t TokenStart() {
        const char* at = read_;
        if (at == begin_ && end_ - begin_ >= 3 && std::string_view(begin_, 3) == "\xEF\xBB\xBF") at += 3;  // a byte order mark
        while (at < end_ && (*at == ' ' || *at == '\t' || *at == '\n' || *at == '\r' || *at == ',' || *at == ':')) ++at;
        read_ = *reached_;
        return static_cast<uint32_t>(at - begin_);
    }

    // The path of the value being read now.
    std::string ValuePath() const {
        if (open_.empty()) return "";
        const Container& c = open_.back();
        if (c.value->is_array()) return c.path + "[" + std::to_string(c.value->size()) + "]";
        if (!c.keyRead) return c.path;
        const std::string name = Escaped(c.key);
        return c.path.empty() ? name : c.path + "." + name;
    }

    json* Insert(json&& v) {
        const uint32_t at = TokenStart();
        if (open_.empty()) {
            doc_.places.push_back({&doc_.root, {kNowhere, at}});
            doc_.root = std::move(v);
            return &doc_.root;
        }
        Container& c = open_.back();
        if (c.value->is_array()) {
            c.elementsAt.push_back(at);
            c.value->push_back(std::move(v));
            return &c.value->back();
        }
        c.keyRead = false;
        json& member = (*c.value)[c.key];
        member = std::move(v);
        doc_.places.push_back({&member, {c.keyAt, at}});
        return &member;
    }

    bool Put(json&& v) {
        Insert(std::move(v));
        return true;
    }

    bool Open(json&& container) {
        std::string path = ValuePath();
        // Only the innermost container grows while it is open, so the pointers to the outer ones hold.
        json* value = Insert(std::move(container));
        open_.push_back({value, std::move(path), {}, false, kNowhere, {}});
        return true;
    }

    bool Close() {
        TokenStart();
        const Container& c = open_.back();
        for (std::size_t i = 0; i < c.elementsAt.size(); ++i) doc_.places.push_back({&(*c.value)[i], {kNowhere, c.elementsAt[i]}});
        open_.pop_back();
        return true;
    }

    ContentDocument& doc_;
    const char* begin_;
    const char* end_;
    const char** reached_;  // how far the parser has read
    const char* read_;      // how far it had read at the token before
    std::vector<Container> open_;
    std::string field_, problem_;
    TextPlace place_;
};

// How many single-character edits turn one key into the other.
std::size_t EditDistance(std::string_view a, std::string_view b) {
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            const bool same = std::tolower(static_cast<unsigned char>(a[i - 1])) == std::tolower(static_cast<unsigned char>(b[j - 1]));
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (same ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

// What is wrong with an unknown key: the known key it most likely misspells, or, when none is
// close, all of them.
std::string UnknownKeyProblem(const std::string& key, const std::vector<std::string>& known) {
    if (known.empty()) return "is not a key the game reads: this object has none to give";
    const std::string* nearest = &known.front();
    std::size_t best = SIZE_MAX;
    for (const std::string& k : known) {
        const std::size_t d = EditDistance(key, k);
        if (d < best) best = d, nearest = &k;
    }
    if (best * 3 <= std::max(key.size(), nearest->size())) return "is not a key the game reads: did you mean `" + *nearest + "`?";
    std::vector<std::string> sorted = known;
    std::sort(sorted.begin(), sorted.end());
    std::string list;
    for (const std::string& k : sorted) list += (list.empty() ? "`" : ", `") + k + "`";
    return "is not a key the game reads (it reads " + list + " here)";
}

}  // namespace

ContentReader ContentReader::Parse(std::string_view text, std::string file) {
    auto document = std::make_shared<ContentDocument>();
    ContentDocument& doc = *document;
    doc.file = std::move(file);
    if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) throw ContentError(doc.file, "", "empty file");
    doc.text.assign(text);
    doc.lineStarts.push_back(0);
    for (const char* at = doc.text.data(); (at = static_cast<const char*>(std::memchr(at, '\n', doc.text.data() + doc.text.size() - at)));)
        doc.lineStarts.push_back(static_cast<uint32_t>(++at - doc.text.data()));
    const char* reached = doc.text.data();
    DocumentBuilder builder(doc, &reached);
    const char* begin = doc.text.data();
    if (!nlohmann::json::sax_parse(TrackedText(begin, &reached), TrackedText(begin + doc.text.size(), &reached), &builder))
        throw ContentError(doc.file, builder.field(), builder.problem(), builder.place());
    std::sort(doc.places.begin(), doc.places.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    const nlohmann::json* value = &doc.root;
    return ContentReader(std::move(document), value, "");
}

const std::string& ContentReader::file() const { return document_->file; }

void ContentReader::Label(const std::string& name) const { document_->labels[path_] = name; }

void ContentReader::MarkFailed() const { document_->failed.insert(value_); }

void ContentReader::MarkFailed(std::string_view member) const {
    if (!value_->is_object()) return;
    auto it = value_->find(member);
    if (it != value_->end()) document_->failed.insert(&*it);
}

std::vector<ContentError> ContentReader::DoubledKeys() const {
    std::vector<ContentError> faults;
    for (const auto& d : document_->doubled) {
        const TextPlace first = document_->PlaceOf(d.first);
        faults.push_back(document_->Fault(d.path,
                                          "is given twice (first at line " + std::to_string(first.line) + ", column " +
                                              std::to_string(first.column) + "): only the last would count",
                                          document_->PlaceOf(d.again)));
    }
    return faults;
}

std::vector<ContentError> ContentReader::UnknownKeys() const {
    std::vector<ContentError> faults;
    std::stable_sort(document_->asked.begin(), document_->asked.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    const ContentDocument& doc = *document_;
    // The keys asked of one object; none: nobody asked it anything.
    auto askedOf = [&](const nlohmann::json* object) {
        auto range = std::equal_range(doc.asked.begin(), doc.asked.end(), std::pair<const nlohmann::json*, std::string>(object, {}),
                                      [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<std::string> names;
        for (auto it = range.first; it != range.second; ++it)
            if (std::find(names.begin(), names.end(), it->second) == names.end()) names.push_back(it->second);
        return names;
    };
    // Only into what was read: an object nobody asked anything of was never reached. The way down
    // is kept as steps, and spelt out as a path only for the few keys reported.
    struct Step {
        const std::string* key;  // none: a list element
        std::size_t index;
    };
    std::vector<Step> steps;
    auto pathOf = [&] {
        std::string path = path_;
        for (const Step& step : steps) {
            if (!step.key) {
                path += "[" + std::to_string(step.index) + "]";
                continue;
            }
            if (!path.empty()) path += '.';
            path += Escaped(*step.key);
        }
        return path;
    };
    auto walk = [&](auto& self, const nlohmann::json& value) -> void {
        if (doc.failed.count(&value)) return;
        if (value.is_array()) {
            for (std::size_t i = 0; i < value.size(); ++i) {
                steps.push_back({nullptr, i});
                self(self, value[i]);
                steps.pop_back();
            }
            return;
        }
        if (!value.is_object()) return;
        const bool freeForm = doc.freeForm.count(&value) > 0;
        const std::vector<std::string> asked = freeForm ? std::vector<std::string>() : askedOf(&value);
        if (!freeForm && asked.empty()) return;
        for (auto it = value.begin(); it != value.end(); ++it) {
            steps.push_back({&it.key(), 0});
            if (freeForm || std::find(asked.begin(), asked.end(), it.key()) != asked.end()) {
                self(self, it.value());
            } else {
                const auto* place = doc.Find(&it.value());
                faults.push_back(doc.Fault(pathOf(), UnknownKeyProblem(it.key(), asked), place ? doc.PlaceOf(place->key) : TextPlace{}));
            }
            steps.pop_back();
        }
    };
    walk(walk, *value_);
    // In the order of the file, not of the parsed objects (which sort their keys).
    std::stable_sort(faults.begin(), faults.end(), [](const ContentError& a, const ContentError& b) {
        return std::pair(a.place().line, a.place().column) < std::pair(b.place().line, b.place().column);
    });
    return faults;
}

std::string ContentReader::Quote(std::string_view text) { return "\"" + Escaped(text, true) + "\""; }

// As a stream writes a float by default (six significant digits), without a stream: one
// ostringstream pulls a locale library into the web build.
std::string ContentReader::Format(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

ContentError ContentReader::Fault(const std::string& problem) const {
    return document_->Fault(path_, problem, document_->ValuePlace(value_));
}

void ContentReader::Fail(const std::string& problem) const { throw Fault(problem); }

namespace {

void Ask(ContentDocument& doc, const nlohmann::json* object, std::string_view name) { doc.asked.emplace_back(object, name); }

}  // namespace

std::string ContentReader::MemberPath(std::string_view name) const {
    const std::string segment = Escaped(name);
    return path_.empty() ? segment : path_ + "." + segment;
}

ContentError ContentReader::MemberFault(std::string_view name, const std::string& problem) const {
    return document_->Fault(MemberPath(name), problem, document_->ValuePlace(value_));
}

ContentReader ContentReader::Field(std::string_view name) const {
    if (!value_->is_object()) Fail("expected an object");
    Ask(*document_, value_, name);
    auto it = value_->find(name);
    if (it == value_->end()) throw MemberFault(name, "missing");
    return ContentReader(document_, &*it, MemberPath(name));
}

bool ContentReader::Has(std::string_view name) const {
    if (!value_->is_object()) return false;
    Ask(*document_, value_, name);
    return value_->contains(name);
}

std::size_t ContentReader::Size() const {
    if (!value_->is_array()) Fail("expected a list");
    return value_->size();
}

ContentReader ContentReader::At(std::size_t index) const {
    if (!value_->is_array()) Fail("expected a list");
    if (index >= value_->size()) Fail("has no element " + std::to_string(index));
    return ContentReader(document_, &(*value_)[index], path_ + "[" + std::to_string(index) + "]");
}

int32_t ContentReader::Int() const {
    constexpr const char* kOutOfRange = "is outside the 32-bit integer range";
    if (value_->is_number_integer() && !value_->is_number_unsigned()) {
        auto v = value_->get<int64_t>();
        if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) Fail(kOutOfRange);
        return static_cast<int32_t>(v);
    }
    if (value_->is_number_unsigned()) {
        if (value_->get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) Fail(kOutOfRange);
        return static_cast<int32_t>(value_->get<uint64_t>());
    }
    if (value_->is_number_float()) {
        // Written with an exponent or a fraction (1e10, 4.0), or too long for 64 bits.
        const double v = value_->get<double>();
        if (v != std::trunc(v)) Fail("expected an integer, is a fraction");
        if (std::fabs(v) > std::numeric_limits<int32_t>::max()) Fail(kOutOfRange);
        Fail("expected an integer written without a fraction or an exponent");
    }
    Fail("expected an integer");
}

int32_t ContentReader::Int(int32_t min, int32_t max) const {
    int32_t v = Int();
    if (v < min || v > max) Fail("must lie between " + std::to_string(min) + " and " + std::to_string(max) + ", is " + std::to_string(v));
    return v;
}

float ContentReader::Float() const {
    if (!value_->is_number()) Fail("expected a number");
    double v = value_->get<double>();
    if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max()) Fail("is too large for a 32-bit float");
    return static_cast<float>(v);
}

float ContentReader::Float(float min, float max) const {
    float v = Float();
    if (v < min || v > max) Fail("must lie between " + Format(min) + " and " + Format(max) + ", is " + Format(v));
    return v;
}

bool ContentReader::Bool() const {
    if (!value_->is_boolean()) Fail("expected true or false");
    return value_->get<bool>();
}

std::string ContentReader::String() const {
    if (!value_->is_string()) Fail("expected a string");
    return value_->get<std::string>();
}

engine::Vector2 ContentReader::Vector2(float min, float max) const {
    if (Size() != 2) Fail("expected [x, y]");
    return {At(0).Float(min, max), At(1).Float(min, max)};
}

engine::Vector3 ContentReader::Vector3(float min, float max) const {
    if (Size() != 3) Fail("expected [x, y, z]");
    return {At(0).Float(min, max), At(1).Float(min, max), At(2).Float(min, max)};
}

engine::Color ContentReader::Colour() const {
    if (Size() != 4) Fail("expected [r, g, b, a]");
    return {At(0).Float(0, 1), At(1).Float(0, 1), At(2).Float(0, 1), At(3).Float(0, 1)};
}

engine::AnimationCurve ContentReader::Curve(CurveBounds bounds) const {
    const std::size_t n = Size();
    if (n == 0) Fail("has no keys");
    std::vector<engine::Keyframe> keys;
    for (std::size_t i = 0; i < n; ++i) {
        const ContentReader key = At(i);
        const std::size_t parts = key.Size();
        if (parts != 2 && parts != 4) key.Fail("expected [time, value] or [time, value, inTangent, outTangent]");
        engine::Keyframe k{key.At(0).Float(0, 1), key.At(1).Float(bounds.minValue, bounds.maxValue)};
        if (parts == 4) {
            k.inTangent = key.At(2).Float();
            k.outTangent = key.At(3).Float();
        }
        keys.push_back(k);
    }
    engine::AnimationCurve curve(std::move(keys));
    // Steep tangents swing a cubic segment far past its keys. A small slack keeps rounding in a
    // segment that just touches a bound from counting.
    constexpr int kSamples = 16;
    const float slack = (bounds.maxValue - bounds.minValue) * 1e-3f;
    for (std::size_t i = 0; i + 1 < curve.keys.size(); ++i) {
        const float t0 = curve.keys[i].time, t1 = curve.keys[i + 1].time;
        for (int s = 1; t1 > t0 && s < kSamples; ++s) {
            const float t = t0 + (t1 - t0) * static_cast<float>(s) / kSamples;
            const float v = curve.Evaluate(t);
            if (!(v >= bounds.minValue - slack && v <= bounds.maxValue + slack))
                Fail("reaches " + Format(v) + " at time " + Format(t) + " between keys " + std::to_string(i) + " and " +
                     std::to_string(i + 1) + " (in time order): its tangents must keep it between " + Format(bounds.minValue) +
                     " and " + Format(bounds.maxValue));
        }
    }
    return curve;
}

std::vector<std::string> ContentReader::Keys() const {
    if (!value_->is_object()) Fail("expected an object");
    document_->freeForm.insert(value_);
    std::vector<std::string> keys;
    for (auto it = value_->begin(); it != value_->end(); ++it) keys.push_back(it.key());
    return keys;
}

}  // namespace game
