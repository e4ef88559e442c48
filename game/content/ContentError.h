// A fault in designer data: which file, which field, where in the file, and what is wrong with it.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace game {

// Line and column (from 1, the column counted in characters) of a place in a content file; 0 where
// the fault has no place of its own (a file that cannot be read, an empty one).
struct TextPlace {
    int line = 0;
    int column = 0;
};

class ContentError : public std::runtime_error {
public:
    // `shown` is the field as the message names it, when that differs from its path in the file
    // ("Level 23 (levels[21]).words[1]" for "levels[21].words[1]").
    ContentError(std::string file, std::string field, std::string problem, TextPlace place = {}, std::string shown = {})
        : std::runtime_error(Message(file, shown.empty() ? field : shown, problem, place)),
          message_(Message(file, shown.empty() ? field : shown, problem, place)),  // before file_ takes `file`
          file_(std::move(file)), field_(std::move(field)), problem_(std::move(problem)), place_(place) {}

    const std::string& file() const { return file_; }
    const std::string& field() const { return field_; }
    const std::string& problem() const { return problem_; }
    TextPlace place() const { return place_; }
    // The whole message, which what() shows only up to a NUL in it.
    const std::string& message() const { return message_; }

private:
    // "file:line:column: field: problem", as compilers print theirs, so an editor can jump to it.
    static std::string Message(const std::string& file, const std::string& field, const std::string& problem, TextPlace place) {
        std::string at = file;
        if (place.line > 0) at += ":" + std::to_string(place.line) + ":" + std::to_string(place.column);
        return at + ": " + (field.empty() ? "" : field + ": ") + problem;
    }

    std::string message_, file_, field_, problem_;
    TextPlace place_;
};

// Every fault of one reading of the content, in the order they were found. As a ContentError it is
// the first of them, so a caller that shows one fault shows the one it always did.
class ContentErrors : public ContentError {
public:
    explicit ContentErrors(std::vector<ContentError> all) : ContentError(all.front()), all_(std::move(all)) {}
    const std::vector<ContentError>& all() const { return all_; }

private:
    std::vector<ContentError> all_;
};

}  // namespace game
