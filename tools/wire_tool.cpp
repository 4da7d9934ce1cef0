// Test helper for the interoperability tests: decodes one length-delimited message read from
// standard input with our engine and writes our length-delimited encoding of it to standard
// output. A decode failure is written to standard error (exit status 1).
//
//     wire_tool data_room.DataRoom < in > out
//
// A message library takes part by adding its top-level messages to the table below, under their
// names in the library's .proto file under tests/proto.
#include <cstdio>
#include <iostream>
#include <iterator>
#include <map>
#include <string>
#include <string_view>

#include "messages/attestation/attestation.hpp"
#include "messages/data_room/data_room.hpp"
#include "messages/identity_endorsement/identity_endorsement.hpp"

namespace {

namespace w = zrc::wire;
using Reencode = w::Bytes (*)(std::span<const std::uint8_t>);

template <class M>
w::Bytes reencode(std::span<const std::uint8_t> in) {
    return w::encode_length_delimited(w::decode_length_delimited<M>(in));
}

const std::map<std::string_view, Reencode> messages = {
    {"attestation.AttestationSpecification", &reencode<kelvo_attestation_api::proto::attestation::AttestationSpecification>},
    {"data_room.ConfigurationCommit", &reencode<kelvo_data_room_api::proto::data_room::ConfigurationCommit>},
    {"data_room.DataRoom", &reencode<kelvo_data_room_api::proto::data_room::DataRoom>},
    {"identity_endorsement.EnclaveEndorsements",
     &reencode<kelvo_identity_endorsement_api::proto::identity_endorsement::EnclaveEndorsements>},
    {"identity_endorsement.EndorsementResponse",
     &reencode<kelvo_identity_endorsement_api::proto::identity_endorsement::EndorsementResponse>},
};

}  // namespace

int main(int argc, char** argv) {
    auto found = argc == 2 ? messages.find(argv[1]) : messages.end();
    if (found == messages.end()) {
        std::cerr << "usage: wire_tool <package.Message>; known messages:\n";
        for (const auto& [name, _] : messages) std::cerr << "  " << name << '\n';
        return 2;
    }
    std::string in((std::istreambuf_iterator<char>(std::cin)), std::istreambuf_iterator<char>());
    try {
        w::Bytes out = found->second({reinterpret_cast<const std::uint8_t*>(in.data()), in.size()});
        std::fwrite(out.data(), 1, out.size(), stdout);
        return 0;
    } catch (const w::DecodeError& e) {
        std::cerr << e.text() << '\n';
        return 1;
    }
}
