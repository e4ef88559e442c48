// One row of a content fault table: what is wrong, how a test damages a valid document to show it,
// and the field the message must name.
#pragma once

#include <functional>
#include <nlohmann/json.hpp>

namespace testing_support {

struct JsonFault {
    const char* what;
    std::function<void(nlohmann::json&)> damage;
    const char* field;
};

}  // namespace testing_support
