#include "wire/decode_error.hpp"

#include "text/quote.hpp"

namespace zrc::wire {

std::string DecodeError::text() const {
    std::string out = "failed to decode Protobuf message: ";
    for (const auto& [message, field] : path_) {
        out += message;
        out += '.';
        out += field;
        out += ": ";
    }
    out += description_;
    return out;
}

std::string DecodeError::debug() const {
    std::string out = "DecodeError { description: ";
    text::append_debug_quoted(out, description_);
    out += ", stack: [";
    for (std::size_t i = 0; i < path_.size(); ++i) {
        if (i) out += ", ";
        out += '(';
        text::append_debug_quoted(out, path_[i].first);
        out += ", ";
        text::append_debug_quoted(out, path_[i].second);
        out += ')';
    }
    out += "] }";
    return out;
}

}  // namespace zrc::wire
