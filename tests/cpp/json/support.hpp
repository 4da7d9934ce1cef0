#pragma once
#include <string>
#include <string_view>

#include "json/json.hpp"

namespace json_test {

// The error text of reading TEXT as T, or "ok".
template <class T>
std::string error_of(std::string_view text) {
    try {
        zrc::json::from_str<T>(text);
    } catch (const zrc::json::Error& e) {
        return e.text();
    }
    return "ok";
}

// The same from a buffered value (errors carry no position).
template <class T>
std::string buffered_error_of(std::string_view text) {
    const auto value = zrc::json::from_str<zrc::json::Value>(text);
    try {
        zrc::json::from_value<T>(value);
    } catch (const zrc::json::Error& e) {
        return e.text();
    }
    return "ok";
}

// Reads TEXT as T and writes it back.
template <class T>
std::string round_trip(std::string_view text) {
    return zrc::json::to_string(zrc::json::from_str<T>(text));
}

template <class T>
std::string buffered_round_trip(std::string_view text) {
    return zrc::json::to_string(zrc::json::from_value<T>(zrc::json::from_str<zrc::json::Value>(text)));
}

}  // namespace json_test
