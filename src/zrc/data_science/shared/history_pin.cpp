#include "zrc/data_science/shared/history_pin.hpp"

#include <openssl/evp.h>

#include <algorithm>
#include <memory>
#include <new>
#include <utility>

#include "zrc/error/error.hpp"

namespace zrc::data_science::shared {

namespace {

// Digests cannot fail short of memory exhaustion; treat anything else as a broken invariant.
void check(int ok) {
    if (ok != 1) error::invariant_violated("SHA-256 digest failed");
}

// Fetched once: looking the algorithm up for every digest costs more than hashing a commit.
const EVP_MD* sha256_algorithm() {
    static const EVP_MD* const md = [] {
        const EVP_MD* fetched = EVP_MD_fetch(nullptr, "SHA256", nullptr);
        return fetched ? fetched : EVP_sha256();
    }();
    return md;
}

EVP_MD_CTX* new_context() {
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    if (!ctx) throw std::bad_alloc();
    return ctx;
}

// One context per thread for digests finished at once (a one-shot digest, the digest of a state
// that is kept): creating and freeing a context costs more than hashing a commit.
EVP_MD_CTX* scratch_context() {
    thread_local const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(new_context(), &EVP_MD_CTX_free);
    return ctx.get();
}

}  // namespace

Sha256::Sha256() : ctx_(new_context()) {
    if (EVP_DigestInit_ex(ctx_, sha256_algorithm(), nullptr) != 1) {
        EVP_MD_CTX_free(ctx_);
        error::invariant_violated("SHA-256 digest failed");
    }
}

Sha256::Sha256(const Sha256& other) : ctx_(new_context()) {
    if (EVP_MD_CTX_copy_ex(ctx_, other.ctx_) != 1) {
        EVP_MD_CTX_free(ctx_);
        error::invariant_violated("SHA-256 digest failed");
    }
}

Sha256& Sha256::operator=(const Sha256& other) {
    if (this != &other) {
        if (!ctx_) ctx_ = new_context();
        check(EVP_MD_CTX_copy_ex(ctx_, other.ctx_));
    }
    return *this;
}

// A moved-from digest may only be destroyed or assigned to.
Sha256::Sha256(Sha256&& other) noexcept : ctx_(std::exchange(other.ctx_, nullptr)) {}

Sha256& Sha256::operator=(Sha256&& other) noexcept {
    std::swap(ctx_, other.ctx_);
    return *this;
}

Sha256::~Sha256() { EVP_MD_CTX_free(ctx_); }

Sha256& Sha256::update(std::span<const std::uint8_t> bytes) {
    check(EVP_DigestUpdate(ctx_, bytes.data(), bytes.size()));
    return *this;
}

namespace {

HistoryPin final_digest(EVP_MD_CTX* ctx) {
    HistoryPin out{};
    unsigned int size = 0;
    check(EVP_DigestFinal_ex(ctx, out.data(), &size));
    if (size != out.size()) error::invariant_violated("SHA-256 digest has the wrong size");
    return out;
}

}  // namespace

HistoryPin Sha256::digest() const& {
    EVP_MD_CTX* copy = scratch_context();
    check(EVP_MD_CTX_copy_ex(copy, ctx_));
    return final_digest(copy);
}

HistoryPin Sha256::digest() && { return finish(); }

HistoryPin Sha256::finish() { return final_digest(ctx_); }

HistoryPin sha256(std::span<const std::uint8_t> bytes) {
    EVP_MD_CTX* ctx = scratch_context();
    check(EVP_DigestInit_ex(ctx, sha256_algorithm(), nullptr));
    check(EVP_DigestUpdate(ctx, bytes.data(), bytes.size()));
    return final_digest(ctx);
}

HistoryPin commit_digest(const kelvo_data_room_api::proto::data_room::ConfigurationCommit& commit) {
    wire::Bytes encoding;
    wire::encode_fields(commit, encoding);
    return sha256(encoding);
}

HistoryPin commit_digest(std::span<const std::uint8_t> length_delimited) {
    std::size_t prefix = 0;
    while (prefix < length_delimited.size() && (length_delimited[prefix] & 0x80) != 0) ++prefix;
    return sha256(length_delimited.subspan(std::min(prefix + 1, length_delimited.size())));
}

HistoryPin history_pin_from_digests(std::span<const std::uint8_t> room_id, std::span<const HistoryPin> digests) {
    Sha256 outer;
    outer.update(room_id);
    for (const HistoryPin& d : digests) outer.update(d);
    return std::move(outer).digest();
}

HistoryPin generate_history_pin(std::span<const std::uint8_t> room_id,
                                std::span<const kelvo_data_room_api::proto::data_room::ConfigurationCommit> commits) {
    Sha256 outer;
    outer.update(room_id);
    for (const auto& commit : commits) outer.update(commit_digest(commit));
    return std::move(outer).digest();
}

}  // namespace zrc::data_science::shared
