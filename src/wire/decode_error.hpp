#pragma once
// The failure of a decode: a description and the (message, field) pairs it passed through,
// innermost first.
#include <exception>
#include <string>
#include <utility>
#include <vector>

namespace zrc::wire {

class DecodeError : public std::exception {
public:
    using Path = std::vector<std::pair<std::string, std::string>>;

    explicit DecodeError(std::string description);

    const std::string& description() const noexcept { return description_; }
    const Path& path() const noexcept { return path_; }

    // Called by each enclosing field on the way out.
    void push(std::string message, std::string field);

    // "failed to decode Protobuf message: M.f: N.g: description".
    const std::string& text() const noexcept { return text_; }
    const char* what() const noexcept override { return text_.c_str(); }
    // `DecodeError { description: "...", stack: [("M", "f"), ...] }`.
    std::string debug() const;

private:
    std::string description_;
    Path path_;
    std::string text_;
};

}  // namespace zrc::wire
