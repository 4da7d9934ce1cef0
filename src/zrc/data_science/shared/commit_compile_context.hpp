#pragma once
// The state a data science room's compilation leaves for compiling its next commit, of the room's
// version: the version's position in the list of versions (data_science/versions.hpp) and that
// version's context. A commit compiles only against a context of its own version. Callers keep
// it opaque and copy it whole; only the front end, which knows every version, looks inside.
#include <cstddef>
#include <memory>
#include <utility>

namespace zrc::data_science::shared {

class CommitCompileContext {
public:
    CommitCompileContext() = default;
    template <class Context>
    CommitCompileContext(std::size_t version, Context context)
        : version_(version), state_(std::make_unique<Holder<Context>>(std::move(context))) {}

    CommitCompileContext(const CommitCompileContext& other)
        : version_(other.version_), state_(other.state_ ? other.state_->clone() : nullptr) {}
    CommitCompileContext& operator=(const CommitCompileContext& other) {
        if (this != &other) *this = CommitCompileContext(other);
        return *this;
    }
    CommitCompileContext(CommitCompileContext&&) noexcept = default;
    CommitCompileContext& operator=(CommitCompileContext&&) noexcept = default;
    ~CommitCompileContext() = default;

    // The position of the context's version.
    std::size_t index() const { return version_; }

    // The context itself; CONTEXT must be the type of the version at index().
    template <class Context>
    Context& get() {
        return static_cast<Holder<Context>&>(*state_).value;
    }

private:
    struct State {
        virtual ~State() = default;
        virtual std::unique_ptr<State> clone() const = 0;
    };
    template <class Context>
    struct Holder final : State {
        explicit Holder(Context c) : value(std::move(c)) {}
        std::unique_ptr<State> clone() const override { return std::make_unique<Holder>(value); }
        Context value;
    };

    std::size_t version_ = 0;
    std::unique_ptr<State> state_;
};

}  // namespace zrc::data_science::shared
