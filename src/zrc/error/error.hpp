#pragma once
// The compilers' one error type, the error of a step with its own message, and the error of data
// science verification.
#include <stdexcept>
#include <string>
#include <utility>
#include <variant>

namespace zrc::error {

// A complete, human-readable text; thrown by the core and caught once, at the Python boundary.
class CompileError : public std::exception {
public:
    explicit CompileError(std::string message) : message_(std::move(message)) {}
    const std::string& text() const noexcept { return message_; }
    const char* what() const noexcept override { return message_.c_str(); }

private:
    std::string message_;
};

// A failure whose text is already the caller's whole message: raised as it is, without the prefix
// of the operation that failed (a step of an operation that carries its own prefix).
class UnprefixedError : public std::exception {
public:
    explicit UnprefixedError(std::string message) : message_(std::move(message)) {}
    const std::string& text() const noexcept { return message_; }
    const char* what() const noexcept override { return message_.c_str(); }

private:
    std::string message_;
};

// Failure of a data science verification: compiling the high-level document again failed
// (EncodingFailed), or anything else went wrong (Other).
class VerificationError : public std::exception {
public:
    struct EncodingFailed { CompileError error; };
    struct Other { CompileError error; };

    explicit VerificationError(EncodingFailed e) : kind_(std::move(e)), text_(make_text()) {}
    explicit VerificationError(Other e) : kind_(std::move(e)), text_(make_text()) {}

    bool encoding_failed() const noexcept { return std::holds_alternative<EncodingFailed>(kind_); }
    const CompileError& inner() const noexcept {
        return std::visit([](const auto& k) -> const CompileError& { return k.error; }, kind_);
    }
    const std::string& text() const noexcept { return text_; }
    const char* what() const noexcept override { return text_.c_str(); }

private:
    std::string make_text() const {
        return encoding_failed() ? "encoding to encoded type failed: " + inner().text() : inner().text();
    }
    std::variant<EncodingFailed, Other> kind_;
    std::string text_;
};

// A violated internal invariant: a state the code treats as impossible. No input may reach it;
// the Python layer reports it and raises its panic exception.
class InvariantViolation : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

[[noreturn]] inline void invariant_violated(const std::string& message) { throw InvariantViolation(message); }

}  // namespace zrc::error
