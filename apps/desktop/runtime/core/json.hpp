#pragma once
#include <nlohmann/json.hpp>

namespace orvanne::runtime {
using Json = nlohmann::json;
}
