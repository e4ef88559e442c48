// A fault in designer data: which file, which field, and what is wrong with it.
#pragma once

#include <stdexcept>
#include <string>

namespace game {

class ContentError : public std::runtime_error {
public:
    ContentError(std::string file, std::string field, std::string problem)
        : std::runtime_error(file + ": " + (field.empty() ? "" : field + ": ") + problem),
          file_(std::move(file)), field_(std::move(field)), problem_(std::move(problem)) {}

    const std::string& file() const { return file_; }
    const std::string& field() const { return field_; }
    const std::string& problem() const { return problem_; }

private:
    std::string file_, field_, problem_;
};

}  // namespace game
