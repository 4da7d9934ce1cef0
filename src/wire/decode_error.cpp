#include "wire/decode_error.hpp"

#include "text/quote.hpp"

namespace zrc::wire {

namespace {
constexpr std::string_view text_prefix = "failed to decode Protobuf message: ";
}

DecodeError::DecodeError(std::string description)
    : description_(std::move(description)), text_(std::string(text_prefix) + description_) {}

// The new pair goes after those recorded so far, which are further in.
void DecodeError::push(std::string message, std::string field) {
    text_.insert(text_.size() - description_.size(), message + '.' + field + ": ");
    path_.emplace_back(std::move(message), std::move(field));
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
