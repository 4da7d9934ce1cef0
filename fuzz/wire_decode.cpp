// Decodes arbitrary bytes as each top-level message; whatever decodes must encode to bytes that
// decode to an equal message and encode again to the same bytes.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "messages/attestation/attestation.hpp"
#include "messages/data_room/data_room.hpp"
#include "messages/rnx/rnx.hpp"

namespace {

namespace w = zrc::wire;

template <class M>
void round_trip(std::span<const std::uint8_t> in) {
    M m;
    try {
        m = w::decode_length_delimited<M>(in);
    } catch (const w::DecodeError&) {
        return;
    }
    w::Bytes encoded = w::encode_length_delimited(m);
    M again = w::decode_length_delimited<M>(encoded);
    if (!(again == m) || w::encode_length_delimited(again) != encoded) std::abort();
    if (w::debug(m).empty() || w::debug_pretty(m).empty()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::span<const std::uint8_t> in(data, size);
    round_trip<kelvo_data_room_api::proto::data_room::DataRoom>(in);
    round_trip<kelvo_data_room_api::proto::data_room::ConfigurationCommit>(in);
    round_trip<kelvo_attestation_api::proto::attestation::AttestationSpecification>(in);
    round_trip<kelvo_rnx_driver_api::proto::rnx::RnxResponse>(in);
    round_trip<kelvo_rnx_driver_api::proto::rnx::UserAuth>(in);
    return 0;
}
